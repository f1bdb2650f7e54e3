// The once-per-job memory of shown messages: three independent sets keyed by id, missing entry and
// macro-table pair, emptied at the start of every job.

#include "support/ScriptedUserInterface.h"
#include "working/TarmexAppearOnceMessages.h"

#include <gtest/gtest.h>

namespace {

// Builds the two-part key of a missing entry, so that a test can vary type and article number
// separately.
CTarmexMissingEntryKey MissingEntry(long lType, const wchar_t* pszArticle)
{
    CTarmexMissingEntryKey key;
    key.SetTCleatType(lType);
    key.SetArticleNr(pszArticle);
    return key;
}

class AppearOnceMessagesTest : public ::testing::Test
{
protected:
    // The memory is one object for the whole process. Clearing it beforehand drops what other
    // tests left behind, and clearing it afterwards leaves nothing for the next.
    void SetUp() override { m_messages.Reinitialize(); }
    void TearDown() override { m_messages.Reinitialize(); }

    CTarmexAppearOnceMessages& m_messages = CTarmexAppearOnceMessages::GetObjectW();
    CScriptedUserInterfaceScope m_ui;
};

TEST_F(AppearOnceMessagesTest, OnceShowsEachIdOnceUntilReinitialized)
{
    m_messages.DisplayMessageOnce(7, L"first");
    // The id alone decides, so a different text under a known id is not shown.
    m_messages.DisplayMessageOnce(7, L"another text, same id");
    ASSERT_EQ(m_ui->GetMessages().size(), 1u);
    EXPECT_EQ(m_ui->GetMessages()[0].strText, L"first");
    EXPECT_TRUE(m_messages.GetDisplayed(7));

    m_messages.Reinitialize();
    EXPECT_FALSE(m_messages.GetDisplayed(7));
    m_messages.DisplayMessageOnce(7, L"again");
    // One message from before the clean-up and one after it: Reinitialize empties the memory, not
    // the list of messages already shown.
    EXPECT_EQ(m_ui->GetMessages().size(), 2u);
}

TEST_F(AppearOnceMessagesTest, DisplayMessageShowsEveryTimeAndRemembersOnce)
{
    const CTarmexMacroTableKey key(12, 3);
    m_messages.DisplayMessage(key, L"a");
    m_messages.DisplayMessage(key, L"b");
    EXPECT_EQ(m_ui->GetMessages().size(), 2u);
    EXPECT_TRUE(m_messages.GetDisplayed(key));
    // DisplayMessage ignores the memory but still writes to it, which is why this call stays
    // silent and the count remains 2.
    m_messages.DisplayMessageOnce(key, L"c");
    EXPECT_EQ(m_ui->GetMessages().size(), 2u);
}

TEST_F(AppearOnceMessagesTest, SetsAndKeysAreIndependent)
{
    // Seven calls give seven messages. The number 5 occurs in all three sets without a clash,
    // article numbers differ by case, and 12/3 is another pair than 3/12.
    m_messages.DisplayMessageOnce(5, L"id 5");
    m_messages.DisplayMessageOnce(MissingEntry(5, L""), L"entry 5");
    m_messages.DisplayMessageOnce(MissingEntry(5, L"abc"), L"entry 5 abc");
    m_messages.DisplayMessageOnce(MissingEntry(5, L"ABC"), L"entry 5 ABC");
    m_messages.DisplayMessageOnce(CTarmexMacroTableKey(12, 3), L"12/3");
    m_messages.DisplayMessageOnce(CTarmexMacroTableKey(3, 12), L"3/12");
    m_messages.DisplayMessageOnce(CTarmexMacroTableKey(5, 0), L"5/0");
    EXPECT_EQ(m_ui->GetMessages().size(), 7u);
    EXPECT_FALSE(m_messages.GetDisplayed(CTarmexMacroTableKey(12, 4)));
    EXPECT_FALSE(m_messages.GetDisplayed(MissingEntry(6, L"abc")));
}

TEST_F(AppearOnceMessagesTest, KeysCopyTheirMembers)
{
    CTarmexMissingEntryKey key = MissingEntry(9, L"A-1");
    CTarmexMissingEntryKey copy(key);
    key.SetArticleNr(L"changed");
    EXPECT_EQ(copy.GetArticleNr(), L"A-1");
    EXPECT_EQ(copy.GetTCleatType(), 9);
    // Going through a reference makes the key its own source in the assignment; the article number
    // must survive that.
    const CTarmexMissingEntryKey& self = copy;
    copy = self;
    EXPECT_EQ(copy.GetArticleNr(), L"A-1");
}

} // namespace
