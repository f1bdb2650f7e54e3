// Filter lines: the stored text, its forms and its actions.

#include "JobFileText.h"
#include "eav/EavException.h"
#include "jobfilter/PbzFilter.h"
#include "jobfilter/PbzFilterLine.h"
#include "jobfilter/PbzJobLine.h"

#include <gtest/gtest.h>

using namespace JobFileText;

namespace {

CPbzFilterLine FilterLine(const wchar_t* pszText)
{
    CPbzFilterLine line;
    line.ParseFromString(pszText);
    return line;
}

// Gives the number of the fault's first path entry if that entry names PbzFilterLine, -1 if it
// names another path, and 0 if the text parses. A test that expects a number therefore also checks
// where the fault arose.
long FaultLine(const wchar_t* pszText)
{
    try {
        FilterLine(pszText);
    } catch (const CEavException& e) {
        return e.GetPaths().front().first == L"PbzFilterLine" ? e.GetPaths().front().second : -1;
    }
    return 0;
}

} // namespace

TEST(PbzFilterLineTest, StoredTextsComeBackAsTheyWereWithTheirAction)
{
    using E = CPbzFilterLineFilter;
    // A null pszPrinted means that the line prints exactly as it was stored.
    struct SCase { const wchar_t* pszText; E::EActionType eAction; bool bActive; bool bComment; const wchar_t* pszPrinted; };
    const SCase aCases[] = {
        {L"/", E::ActionSplitAE, true, false, L"/"},
        {L"%", E::ActionSplitRL, true, false, L"%"},
        {L"&&&322150??&&&$/", E::ActionSplitAE, true, false, L"&&&322150??&&&$/"},
        {L"BS123456-", E::ActionRemove, true, false, L"BS123456-"},
        {L"BS123456xBS654321", E::ActionReplace, true, false, L"BS123456xBS654321"},
        {L"BS000101??03???+BS004001??02???M?????M?????", E::ActionAddAfter, true, false, nullptr},
        {L"+BS0040010102AOLM01000M00200", E::ActionAddToBar, true, false, nullptr},
        {L"*   /", E::ActionSplitAE, false, false, L"*/"},
        {L"*&&&&&&$BS123456-", E::ActionRemove, false, false, nullptr},
        {L"*", E::ActionNone, false, true, L"* "},
        {L"* Griffbohrung wird Kundenbohrung", E::ActionNone, false, true, nullptr},
        {L"*BS123456", E::ActionNone, false, true, nullptr},
    };
    for (const SCase& c : aCases) {
        const CPbzFilterLine line = FilterLine(c.pszText);
        EXPECT_EQ(line.GetActionType(), c.eAction) << CString(c.pszText).ToUtf8();
        EXPECT_EQ(line.IsActive(), c.bActive) << CString(c.pszText).ToUtf8();
        EXPECT_EQ(line.IsComment(), c.bComment) << CString(c.pszText).ToUtf8();
        EXPECT_EQ(line.GetAsString(), CString(c.pszPrinted ? c.pszPrinted : c.pszText)) << CString(c.pszText).ToUtf8();
    }
    // The blank after the star belongs to the comment text.
    EXPECT_EQ(FilterLine(L"* Kommentar").GetCommentText(), CString(L" Kommentar"));
}

TEST(PbzFilterLineTest, TextsThatAreNoRuleFailUnlessMarkedInactive)
{
    // A pattern without an action, a blank before the action and text after it are all refused
    // with the same number. With a star in front, "BS123456" is accepted as a comment, as the test
    // above shows.
    for (const wchar_t* psz : {L"BS123456", L" /", L"&&&&&&$", L"", L"/x", L"&a&b&c&d&e$/",
                               L"BS1234567801ARO------xBS123456"})
        EXPECT_EQ(FaultLine(psz), 63) << CString(psz).ToUtf8();
}

TEST(PbzFilterLineTest, EditingKeepsPatternsAndCommentsMakeLinesInactive)
{
    CPbzFilterLine line = FilterLine(L"&&&322150??&&&$BS123456-");
    line.SetActive(false);
    EXPECT_EQ(line.GetAsString(), CString(L"*&&&322150??&&&$BS123456-"));
    // The comment only covers the rule: its patterns and its action stay stored in the line.
    line.SetCommentText(L"Kommentar");
    EXPECT_FALSE(line.IsActive());
    EXPECT_EQ(line.GetAsString(), CString(L"*Kommentar"));
    // Clearing the comment brings the rule back active, although SetActive(false) was called
    // before the comment was set.
    line.SetCommentText(L"");
    EXPECT_TRUE(line.IsActive());
    EXPECT_EQ(line.GetAsString(), CString(L"&&&322150??&&&$BS123456-"));

    // The filter editor builds rules from lines of a job file.
    CPbzFilterLine fromJob;
    // A job line supplies only the pattern, so the action has to be set before the text is a rule.
    fromJob.ParseFromJobLine(Parsed(L"BS0012340102AROM00500M00020"), true);
    fromJob.SetActionType(CPbzFilterLineFilter::ActionRemove);
    EXPECT_EQ(fromJob.GetAsString(), CString(L"BS0012340102AROM00500M00020-"));
    fromJob.ParseFromJobLine(Parsed(HeadLine(6000, L"322150")), true);
    EXPECT_EQ(fromJob.GetHeaderPattern().GetItem(5), CString(L"06000"));
    // Parsing the head line has dropped the Remove action set above, so set the action after
    // ParseFromJobLine, not before.
    EXPECT_EQ(fromJob.GetActionType(), CPbzFilterLineFilter::ActionNone);

    CPbzFilterLinePattern patternB;
    patternB.ParseFromString(L"BS00400101?????M?????M?????");
    fromJob.SetPatternB(patternB);
    EXPECT_EQ(fromJob.GetPatternB().GetAsString(), CString(L"BS00400101?????M?????M?????"));
}

TEST(PbzFilterLineTest, InactiveLinesAndLinesWithoutActionDoNothing)
{
    const CPbzJobLine head = Parsed(HeadLine(6000));
    CPbzJobLine working = Parsed(L"BS0012340102AROM00500M00020");
    CPbzFilter filter;
    FilterLine(L"*BS001234????????" L"-").DoLine(working, head, &filter);
    FilterLine(L"*/").DoLine(&head, &filter);
    // A new line of the editor has no action yet; run, it leaves the line alone.
    CPbzFilterLine newLine;
    newLine.DoLine(working, head, &filter);
    newLine.DoLine(&head, &filter);
    EXPECT_FALSE(filter.HasSplitAEFlagSet());
    // The filter holds no rules of its own, so the unchanged line it hands out shows that the
    // calls above left no mark on the line or the filter.
    EXPECT_EQ(filter.DoLine(&working, head), 1);
    EXPECT_EQ(filter.PopLine().GetAsString(), working.GetAsString());
}
