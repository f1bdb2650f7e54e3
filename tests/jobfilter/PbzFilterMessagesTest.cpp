// The filter's messages that carry a text from outside: a pattern or a filter name of the rules (which
// another workshop's backup brings), a field or a line of a job file. Each such text is quoted once, its
// control characters escaped and cut after 80 characters, so that every line of a message stays one
// line of a readable length, whatever the text holds.

#include "JobFileText.h"
#include "eav/EavException.h"
#include "eav/EavFile.h"
#include "eav/EavSettings.h"
#include "jobfilter/PbzFilter.h"
#include "jobfilter/PbzFilterDataPattern.h"
#include "jobfilter/PbzFilterHeaderPattern.h"
#include "jobfilter/PbzFilterMeasurePattern.h"
#include "jobfilter/PbzFilterSet.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestRulesDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace JobFileText;

namespace {

// Texts as a stored filter or a job file may hold them; each begins with "Q7", so that a message can be
// counted for how often it quotes the text.
struct SOutsideText
{
    const char* pszWhat;
    CString strText;
};

const std::vector<SOutsideText>& OutsideTexts()
{
    static const std::vector<SOutsideText> s_vct = {
        {"an ESC sequence", L"Q7\x1b[2J\x1b]0;Titel\x07"},
        {"a line feed", L"Q7\nzweite Zeile"},
        {"a carriage return", L"Q7\rdarueber"},
        {"a 0x1A", L"Q7\x1a" L"danach"},
        {"a NUL", CString(std::wstring(L"Q7\0danach", 9))},
        {"a C1 control", L"Q7\x9b" L"2J"},
        {"100,000 characters", L"Q7" + CString(L'x', 100000)},
    };
    return s_vct;
}

// The lines a user reads of a fault: its text, then each context line.
std::vector<CString> LinesOf(const CEavException& e)
{
    std::vector<CString> vctLines;
    if (!e.GetText().IsEmpty())
        vctLines.push_back(e.GetText());
    for (const CString& strMessage : e.GetMessages())
        if (!strMessage.IsEmpty())
            vctLines.push_back(strMessage);
    return vctLines;
}

// The lines of the fault fnRun throws; none when it throws none.
std::vector<CString> FaultLines(const std::function<void()>& fnRun)
{
    try {
        fnRun();
    } catch (const CEavException& e) {
        return LinesOf(e);
    }
    return {};
}

// Why a message line is no single terminal line of a readable length; empty when it is one.
std::string FaultOfLine(const CString& strLine)
{
    for (int i = 0; i < strLine.GetLength(); ++i) {
        const wchar_t ch = strLine.GetAt(i);
        if (ch < 0x20 || (ch >= 0x7F && ch <= 0x9F))
            return "control character " + std::to_string(static_cast<int>(ch)) + " at " + std::to_string(i);
    }
    if (strLine.GetLength() > 1000)
        return "a line of " + std::to_string(strLine.GetLength()) + " characters";
    return std::string();
}

int CountQ7(const std::vector<CString>& vctLines)
{
    int n = 0;
    for (const CString& strLine : vctLines)
        for (int i = strLine.Find(L"Q7"); i >= 0; i = strLine.Find(L"Q7", i + 1))
            ++n;
    return n;
}

class PbzFilterMessagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EavSettings::LoadFromJson("{}");
        CEavFile::SetRetry(1, 0);
    }
    void TearDown() override { EavSettings::Reset(); }

    // Stores one filter line under the name.
    static void StoreLine(const CString& strName, const CString& strPattern)
    {
        CPbzFilterSet set;
        set.Open();
        set.AddNew();
        set.m_data = CPbzFilterData(strName, 0);
        set.m_data.SetPattern(strPattern);
        set.Update();
    }

    CTestRulesDatabase m_db{false};
    CScriptedUserInterfaceScope m_ui;
};

} // namespace

// Every message of the table, with each outside text where the plain text "Q7 Muster" gives its message:
// one line for each line the plain text gives, none with a control character or longer than a screen's few
// lines, and the text quoted as often as the plain one is.
TEST_F(PbzFilterMessagesTest, EveryOutsideTextIsQuotedOnceEscapedAndCut)
{
    struct SCase
    {
        const char* pszWhat;
        std::function<std::vector<CString>(const CString&)> fnLines;
    };
    int nStored = 0; // each stored case under a name of its own
    const SCase aCases[] = {
        {"a pattern longer than its field",
         [](const CString& strText) { return FaultLines([&] { CPbzFilterDataPattern(strText).Matches(std::wstring_view()); }); }},
        {"a field whose length differs from its pattern's",
         [](const CString& strText) { return FaultLines([&] { CPbzFilterDataPattern(L"1").MatchesNumber(strText, L"<"); }); }},
        {"a pattern longer than the field it writes",
         [](const CString& strText) { return FaultLines([&] { CPbzFilterDataPattern(strText).DoField(std::wstring_view()); }); }},
        {"a header pattern that ends before its items",
         [](const CString& strText) { return FaultLines([&] { CPbzFilterHeaderPattern().ParseFromString(L"&" + strText); }); }},
        {"a measure divided by 0",
         [](const CString& strText) {
             return FaultLines([&] {
                 CPbzFilterMeasurePattern measure;
                 CString strRest = L"M/0";
                 measure.ParseFromString(strRest);
                 measure.DoField(strText);
             });
         }},
        {"a stored pattern that does not parse",
         [&](const CString& strText) {
             const CString strName = L"F" + CString(std::to_wstring(++nStored));
             StoreLine(strName, strText);
             return FaultLines([&] { CPbzFilter().LoadFromFile(strName); });
         }},
        {"a stored filter name whose line does not parse",
         [&](const CString& strText) {
             StoreLine(strText, L"kein Filter");
             const std::vector<CString> vctLines = FaultLines([&] { CPbzFilter().LoadFromFile(strText); });
             CPbzFilter().Save(strText, L""); // no lines: the rows go
             return vctLines;
         }},
        {"a filter name that is not stored",
         [&](const CString& strText) {
             const size_t nBefore = m_ui->GetMessages().size();
             EXPECT_FALSE(CPbzFilter().LoadFromFile(strText));
             std::vector<CString> vctLines;
             for (size_t i = nBefore; i < m_ui->GetMessages().size(); ++i)
                 vctLines.push_back(m_ui->GetMessages()[i].strText);
             return vctLines;
         }},
        {"a filter name saved with a line without action",
         [](const CString& strText) {
             CPbzFilter filter;
             filter.InsertLine(0);
             return FaultLines([&] { filter.Save(strText, L""); });
         }},
        {"a bar's head line that a header rule fails on",
         [](const CString& strText) {
             CPbzFilter filter;
             CPbzFilterLine line;
             line.ParseFromString(L"&??????&&&&&$%");
             filter.InsertLine(line, 0);
             const CPbzJobLine head = Parsed(strText);
             return FaultLines([&] { filter.DoLine(&head); });
         }},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        const std::vector<CString> vctPlain = c.fnLines(L"Q7 Muster");
        ASSERT_FALSE(vctPlain.empty());
        ASSERT_GE(CountQ7(vctPlain), 1);
        for (const SOutsideText& outside : OutsideTexts()) {
            SCOPED_TRACE(outside.pszWhat);
            const std::vector<CString> vctLines = c.fnLines(outside.strText);
            ASSERT_EQ(vctLines.size(), vctPlain.size());
            for (const CString& strLine : vctLines)
                EXPECT_EQ(FaultOfLine(strLine), "") << strLine.Left(300).ToUtf8();
            EXPECT_EQ(CountQ7(vctLines), CountQ7(vctPlain));
        }
    }
}

// A stored line that does not parse is named once, with its place: the cause first, then the filter, its
// line number and the quoted text.
TEST_F(PbzFilterMessagesTest, AStoredLineThatDoesNotParseIsQuotedOnceWithItsPlace)
{
    StoreLine(L"1", L"Q7" + CString(L'x', 100000));
    const std::vector<CString> vctLines = FaultLines([] { CPbzFilter().LoadFromFile(L"1"); });
    ASSERT_EQ(vctLines.size(), 2u);
    EXPECT_EQ(vctLines[0], CString(L"The stored text is neither a filter rule nor a comment (a comment begins with \"*\")"));
    EXPECT_EQ(vctLines[1], L"Filter \"1\", LineNr 0: \"Q7" + CString(L'x', 78) + L"...\" (and 99922 more characters)");
}
