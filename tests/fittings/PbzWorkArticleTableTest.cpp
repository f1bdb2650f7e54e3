// The work-article record between the rules database and the rules editor, as the readers and the
// writer use it: Clear and SetData per row the recordset delivers, GetData into the recordset's row
// between Edit or AddNew and Update.

#include "fittings/PbzWorkArticleData.h"
#include "support/TestRulesDatabase.h"
#include "worktypes/WorkType100Set.h"
#include "worktypes/WorkType6Set.h"

#include <gtest/gtest.h>

namespace {

using Record = CPbzWorkArticleData;

} // namespace

TEST(PbzWorkArticleTableTest, AnEditedRuleOfASingleTableKeepsWhatItsRecordDoesNotCarry)
{
    // Declared before the recordsets, so it is destroyed after them and outlives their use of it.
    CTestRulesDatabase database(false);
    {
        CPbzAdaptWorkType100Set set;
        set.Open();
        set.AddNew();
        set.m_data.SetArticle(L"SCHL-1");
        set.m_data.SetLfdNr(7);
        // The fraction is deliberate: the record keeps whole positions, so 12.75 arrives there as
        // 12 and goes back as 12.0.
        set.m_data.SetPosition(12.75);
        set.m_data.SetRebateProfile(L"R-470");
        set.m_data.SetType(31000);
        set.m_data.SetMacro(500);
        set.Update();
        set.Close();
    }

    CPbzAdaptWorkType100Set set;
    set.Open();
    ASSERT_TRUE(set.MoveFirst());
    Record article;
    // SetData leaves the rebate profile alone, so a record reused for several rows would keep an
    // old value without this Clear; after it the field reads "30404" and not the row's "R-470".
    article.Clear();
    article.SetData(set.m_data);
    EXPECT_EQ(7, article.GetLfdNr());
    EXPECT_EQ(12, article.GetPosition());
    // The row has one type, 31000, which goes to the sub-type; 31509 was not entered and is
    // supplied by SetData for this table.
    EXPECT_EQ(31509, article.GetFittingTypeTextNo());
    EXPECT_EQ(31000, article.GetFittingSubTypeTextNo());
    EXPECT_EQ(CString(L"30404"), article.GetRebateProfile());

    article.SetMacro(501);
    // GetData writes into the recordset's current row, so it has to stand between Edit and Update.
    set.Edit();
    article.GetData(set);
    set.Update();
    set.Close();

    CPbzAdaptWorkType100Set reread;
    reread.Open();
    ASSERT_TRUE(reread.MoveFirst());
    EXPECT_EQ(501, reread.m_data.GetMacro());
    EXPECT_EQ(7, reread.m_data.GetLfdNr());
    EXPECT_EQ(12.0, reread.m_data.GetPosition()) << "a single table's fraction goes with the edit";
    // The article holds "30404" here, so this shows that GetData does not write its own
    // placeholder over the row's value.
    EXPECT_EQ(CString(L"R-470"), reread.m_data.GetRebateProfile());
    EXPECT_EQ(31000, reread.m_data.GetType());
    // Still a single row: the edit changed the rule and did not add another.
    EXPECT_FALSE(reread.MoveNext());
}

TEST(PbzWorkArticleTableTest, ANewRuleOfWorkType6ReachesBothTablesWithItsConversions)
{
    CTestRulesDatabase database(false);
    Record article;
    article.SetArticle(L"GRIFF-1");
    article.SetWorkNumber(3);
    article.SetFittingSubTypeTextNo(30700);
    // The two zeros are there for the conversions: after the round trip the face fitting reads
    // 30404 and the bolt offset 450.0, while 1050.5 and "B/2" return unchanged.
    article.SetProfileFaceFitted(0);
    article.SetBoltOffset(0.0);
    article.SetLockHandleHeight(1050.5);
    article.SetMass4(L"B/2");
    {
        CPbzAdaptWorkType6Set set;
        set.Open();
        set.AddNew();
        article.GetData(set);
        set.Update();
        set.Close();
    }

    CPbzAdaptWorkType6Set set;
    set.Open();
    ASSERT_TRUE(set.MoveFirst());
    Record read;
    read.SetData(set.m_data);
    // The article was never given a work type; the 6 comes from the kind of recordset it is read
    // from.
    EXPECT_EQ(6, read.GetWorkTypeID());
    EXPECT_EQ(CString(L"GRIFF-1"), read.GetArticle());
    EXPECT_EQ(3, read.GetWorkNumber());
    // Only the sub-type was set, and it comes back in both type fields.
    EXPECT_EQ(30700, read.GetFittingTypeTextNo());
    EXPECT_EQ(30700, read.GetFittingSubTypeTextNo());
    EXPECT_EQ(30404, read.GetProfileFaceFitted());
    EXPECT_EQ(450.0, read.GetBoltOffset());
    EXPECT_EQ(1050.5, read.GetLockHandleHeight());
    EXPECT_EQ(CString(L"B/2"), read.GetMass4());
    EXPECT_FALSE(set.MoveNext());
    set.Close();
}
