// The pattern language of the job filter: item, measure, header and machining-line patterns.

#include "JobFileText.h"
#include "eav/EavException.h"
#include "jobfilter/PbzFilterDataPattern.h"
#include "jobfilter/PbzFilterHeaderPattern.h"
#include "jobfilter/PbzFilterLinePattern.h"
#include "jobfilter/PbzFilterMeasurePattern.h"
#include "jobfilter/PbzJobLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace JobFileText;

namespace {

// The path and line of the fault body throws (the innermost path of the chain); nullopt when it throws
// nothing.
std::optional<std::pair<CString, long>> FaultOf(const std::function<void()>& body)
{
    // Only CEavException is turned into a result; any other exception passes through and fails the
    // test.
    try {
        body();
    } catch (const CEavException& e) {
        // A fault without a path gives an empty path and 0, which keeps it distinct from nullopt,
        // where nothing was thrown.
        if (e.GetPaths().empty())
            return std::make_pair(CString(), 0L);
        return e.GetPaths().front();
    }
    return std::nullopt;
}

void ExpectFault(const wchar_t* pszPath, long lLine, const std::function<void()>& body)
{
    const auto fault = FaultOf(body);
    // ASSERT_TRUE leaves only this helper, so the calling test goes on, but the empty optional is
    // not dereferenced below.
    ASSERT_TRUE(fault.has_value()) << "no fault, expected " << CString(pszPath).ToUtf8() << " " << lLine;
    EXPECT_EQ(fault->first, CString(pszPath));
    EXPECT_EQ(fault->second, lLine);
}

// The measure patterns parsed from the front of strText, one after another.
std::vector<CString> ParseMeasures(CString strText)
{
    // ParseFromString removes the item it has read from the front of its argument. The loop relies
    // on this to end, and strText is taken by value so that the caller's text stays whole.
    std::vector<CString> vctPatterns;
    while (!strText.IsEmpty()) {
        CPbzFilterMeasurePattern pattern;
        pattern.ParseFromString(strText);
        vctPatterns.push_back(pattern.GetPattern());
    }
    return vctPatterns;
}

CPbzFilterMeasurePattern Measure(const wchar_t* pszWritten)
{
    // The text needs a variable of its own because ParseFromString consumes it; whatever follows
    // the first item is dropped here.
    CString strText(pszWritten);
    CPbzFilterMeasurePattern pattern;
    pattern.ParseFromString(strText);
    return pattern;
}

} // namespace

TEST(PbzFilterDataPatternTest, MatchesPositionByPositionAfterTheFieldsLeadingBlanks)
{
    struct SCase { const wchar_t* pszPattern; const wchar_t* pszField; bool bMatches; };
    // Only as many positions as the pattern has are compared: "12" fits "1234" because the rest of
    // the field is ignored, and an empty pattern fits everything. Case counts, and blanks are
    // skipped only at the front of the field.
    const SCase aCases[] = {
        {L"12?4", L"1234", true},   {L"12?4", L"1294", true}, {L"12?4", L"1235", false},
        {L"12?4", L"  1234", true}, {L"12", L"1234", true},   {L"12", L"  12", true},
        {L"", L"", true},           {L"", L"abc", true},      {L"AB", L"ab", false},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(CPbzFilterDataPattern(c.pszPattern).Matches(CString(c.pszField)), c.bMatches)
            << CString(c.pszPattern).ToUtf8() << " on '" << CString(c.pszField).ToUtf8() << "'";
    // A field shorter than the pattern is a fault and not a mismatch, even where the characters
    // present agree.
    ExpectFault(L"PbzFilterDataPattern", 17, [] { CPbzFilterDataPattern(L"12?4").Matches(CString(L"123")); });
}

TEST(PbzFilterDataPatternTest, ComparesByNumberWithTheGivenOperator)
{
    struct SCase { const wchar_t* pszPattern; const wchar_t* pszField; const wchar_t* pszOperator; bool bResult; };
    const SCase aCases[] = {
        {L"06000", L"05999", L"<", true},  {L"06000", L"06000", L"<", false}, {L"?????", L"99999", L"<", true},
        {L"12?45", L"00011", L"<", true},  {L"12?45", L"00012", L"<", false}, {L"06000", L"06000", L"<=", true},
        {L"06000", L"06001", L">", true},  {L"06000", L"06000", L">=", true}, {L"06000", L"05000", L"=", false},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(CPbzFilterDataPattern(c.pszPattern).MatchesNumber(CString(c.pszField), c.pszOperator), c.bResult)
            << CString(c.pszField).ToUtf8() << " " << CString(c.pszOperator).ToUtf8() << " " << CString(c.pszPattern).ToUtf8();
    // Both texts must have the same length, so 5999 against 06000 throws although the numbers
    // could be compared.
    ExpectFault(L"PbzFilterDataPattern", 39, [] { CPbzFilterDataPattern(L"06000").MatchesNumber(L"5999", L"<"); });
}

TEST(PbzFilterDataPatternTest, OutputTakesTheFieldWherePatternHasWildcards)
{
    // Literal positions win and wildcards copy the field's character at the same position: 1, then
    // b, then 3.
    EXPECT_EQ(CPbzFilterDataPattern(L"1?3").DoField(CString(L"abc")), CString(L"1b3"));
    // Unlike Matches, DoField does not skip leading blanks, so the wildcard at position 0 copies
    // the first blank and not the x.
    EXPECT_EQ(CPbzFilterDataPattern(L"?").DoField(CString(L"  x")), CString(L" "));
    EXPECT_EQ(CPbzFilterDataPattern(L"").DoField(CString(L"abc")), CString());
    // The field must reach the pattern's full length, even though the only wildcard, at position
    // 1, could be filled from "ab".
    ExpectFault(L"PbzFilterDataPattern", 71, [] { CPbzFilterDataPattern(L"1?3").DoField(CString(L"ab")); });
}

TEST(PbzFilterMeasurePatternTest, ParsesOneItemAfterAnother)
{
    // An item is an M with up to five characters, or six dashes for a dropped measure. A
    // calculation ends where the next M or the six dashes begin, so "M+25------" gives two items.
    EXPECT_EQ(ParseMeasures(L"M00150M+25------M?????"), (std::vector<CString>{L"00150", L"+25", L"------", L"?????"}));
    EXPECT_EQ(ParseMeasures(L"M+25M00010"), (std::vector<CString>{L"+25", L"00010"}));
    // Six wildcards are one measure: the first stands in the place of the M and is not part of the
    // pattern.
    EXPECT_EQ(ParseMeasures(L"??????"), (std::vector<CString>{L"?????"}));
    EXPECT_EQ(ParseMeasures(L"M-5------"), (std::vector<CString>{L"-5", L"------"}));
    EXPECT_EQ(ParseMeasures(L"M+"), (std::vector<CString>{L"+"}));
    EXPECT_EQ(ParseMeasures(L"M"), (std::vector<CString>{L""}));
    EXPECT_EQ(ParseMeasures(L"M1234"), (std::vector<CString>{L"1234"}));
    // Printing and parsing again gives each kind back.
    for (const wchar_t* psz : {L"------", L"M+25", L"M00150", L"M0??50", L"M", L"M/3"})
        EXPECT_EQ(Measure(psz).GetAsString(), CString(psz));
}

TEST(PbzFilterMeasurePatternTest, MatchesLiteralsAndNeverMatchesDropOrCalculation)
{
    struct SCase { const wchar_t* pszWritten; const wchar_t* pszMeasure; bool bMatches; };
    // In "M0?1?0" positions 0, 2 and 4 must agree, so 02150 fits and 02250 fails on its third
    // digit. An empty measure is fitted by wildcards or an empty pattern without a fault.
    // Calculations and drops only have a meaning for output, so "M+25" does not even fit 00025.
    const SCase aCases[] = {
        {L"M0?1?0", L"01150", true}, {L"M0?1?0", L"02150", true}, {L"M0?1?0", L"02250", false}, {L"M?????", L"", true},
        {L"M?????", L"12345", true}, {L"------", L"00000", false}, {L"M+25", L"00025", false},
        {L"M", L"", true},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(Measure(c.pszWritten).Matches(CString(c.pszMeasure)), c.bMatches)
            << CString(c.pszWritten).ToUtf8() << " on '" << CString(c.pszMeasure).ToUtf8() << "'";
}

TEST(PbzFilterMeasurePatternTest, OutputCalculatesKeepsAndDrops)
{
    struct SCase { const wchar_t* pszWritten; const wchar_t* pszMeasure; const wchar_t* pszOutput; };
    // Results are padded to five digits and division cuts the remainder: 100 / 3 gives 00033. An
    // operator without a number leaves the measure as it is, and "M0?0?0" on 12345 keeps only the
    // 2 and the 4. Both the six dashes and a bare M give empty text.
    const SCase aCases[] = {
        {L"M+25", L"00150", L"00175"}, {L"M-150", L"00150", L"00000"}, {L"M*3", L"33333", L"99999"},
        {L"M/3", L"00100", L"00033"},  {L"M+", L"00150", L"00150"},    {L"M0?0?0", L"12345", L"02040"},
        {L"------", L"12345", L""},    {L"M", L"12345", L""},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(Measure(c.pszWritten).DoField(CString(c.pszMeasure)), CString(c.pszOutput))
            << CString(c.pszWritten).ToUtf8() << " on " << CString(c.pszMeasure).ToUtf8();

    struct SFault { const wchar_t* pszWritten; const wchar_t* pszMeasure; long lLine; };
    // A result must lie between 0 and 99999: 99999 + 1 and 33334 * 3 = 100002 are too large, 150 -
    // 151 is negative. The product 50000 * 50000 = 2,500,000,000 exceeds a signed 32-bit integer,
    // and the 20-digit operand a signed 64-bit one, yet both must end in the fault of their
    // operation and not wrap into a valid measure.
    const SFault aFaults[] = {
        {L"M+1", L"99999", 96},     {L"M-151", L"00150", 103}, {L"M*3", L"33334", 110},
        {L"M*50000", L"50000", 110}, {L"M/0", L"00150", 117}, {L"M+12345678901234567890", L"00001", 96},
    };
    for (const SFault& f : aFaults)
        ExpectFault(L"PbzFilterMeasurePattern", f.lLine, [&] { Measure(f.pszWritten).DoField(CString(f.pszMeasure)); });
}

TEST(PbzFilterHeaderPatternTest, ParsesPrintsAndGivesTheEditorsFields)
{
    CPbzFilterHeaderPattern pattern;
    // Six separators give seven items, because the third section holds two: its first six
    // characters are item 2 and the rest is item 3. The L before the length is accepted but
    // neither stored nor printed.
    pattern.ParseFromString(L"&123456&ABCDE&KLMNOP01&//||&L05000&PROFILE   $");
    EXPECT_EQ(pattern.GetItem(5), CString(L"05000"));
    EXPECT_EQ(pattern.GetAsString(), CString(L"&123456&ABCDE&KLMNOP01&//||&05000&PROFILE   $"));
    EXPECT_EQ(pattern.GetItem(2), CString(L"KLMNOP"));
    EXPECT_EQ(pattern.GetItem(3), CString(L"01"));
    EXPECT_EQ(pattern.GetItem(6), CString(L"PROFILE   "));
    // Valid indexes run from 0 to 6; one beyond either end throws instead of giving empty text.
    ExpectFault(L"PbzFilterHeaderPattern", 214, [&] { pattern.GetItem(7); });
    ExpectFault(L"PbzFilterHeaderPattern", 214, [&] { pattern.GetItem(-1); });

    // Item 3 is found by its position, so "123" is filled up with wildcards to six characters
    // before 01 follows. Without item 3, as in the next call, no filling is needed and item 2
    // comes back as "123".
    pattern.SetItems(L"", L"", L"123", L"01", L"", L"", L"");
    EXPECT_EQ(pattern.GetAsString(), CString(L"&&&123???01&&&$"));
    pattern.SetItems(L"", L"", L"123", L"", L"", L"", L"");
    EXPECT_EQ(pattern.GetItem(2), CString(L"123"));
    EXPECT_EQ(pattern.GetItem(3), CString());

    // A text that ends before its sixth separator is refused, and nothing past its end is read.
    ExpectFault(L"PbzFilterHeaderPattern", 50, [&] { pattern.ParseFromString(L"&a&b&c$"); });
    // The failed parse also clears the items set before, so a caller that catches the fault does
    // not go on with the old pattern.
    EXPECT_TRUE(pattern.IsEmpty());
}

TEST(PbzFilterHeaderPatternTest, MatchesHeadLinesAndComparesTheLengthInSplitMode)
{
    // The two bars differ only in length, one tenth of a millimetre apart, so that the cases below
    // hit the exact limit of the comparison.
    const CPbzJobLine head06000 = Parsed(HeadLine(6000, L"322150"));
    const CPbzJobLine head05999 = Parsed(HeadLine(5999, L"322150"));

    CPbzFilterHeaderPattern empty;
    // A pattern that was never filled selects every head line, as does one parsed from bare
    // separators.
    EXPECT_TRUE(empty.Matches(head06000, true));

    CPbzFilterHeaderPattern blanks;
    blanks.ParseFromString(L"&&&&&&$");
    EXPECT_TRUE(blanks.Matches(head06000, false));
    // A split rule without a length selects every bar, and never throws for one.
    EXPECT_TRUE(blanks.Matches(head06000, true));

    struct SCase { const wchar_t* pszPattern; bool b05999; bool b06000; };
    // In split mode the bar's length must be less than the pattern's, so 05999 is selected by
    // 06000 and 06000 itself is not. The length may be written without its leading zero or with
    // fewer wildcards than digits. The other items must still fit: 322160 rules out both bars
    // whatever their length.
    const SCase aSplitCases[] = {
        {L"&&&&&06000&$", true, false}, {L"&&&&&?????&$", true, true}, {L"&&&&&6000&$", true, false},
        {L"&&&&&L6000&$", true, false}, {L"&&&&&??&$", true, true},    {L"&&&322150??&&&$", true, true},
        {L"&&&322160??&&&$", false, false},
    };
    for (const SCase& c : aSplitCases) {
        CPbzFilterHeaderPattern pattern;
        pattern.ParseFromString(c.pszPattern);
        EXPECT_EQ(pattern.Matches(head05999, true), c.b05999) << CString(c.pszPattern).ToUtf8();
        // Matches takes the head line by reference or by pointer; this loop goes through both
        // forms.
        EXPECT_EQ(pattern.Matches(&head06000, true), c.b06000) << CString(c.pszPattern).ToUtf8();
    }

    // Without split mode the length is matched as a field.
    CPbzFilterHeaderPattern length;
    length.ParseFromString(L"&&&&&06000&$");
    EXPECT_TRUE(length.Matches(head06000, false));
    // The same pattern accepts this bar in split mode; here the length has to be equal, position
    // by position.
    EXPECT_FALSE(length.Matches(head05999, false));

    // Built from a head line, a pattern selects exactly that bar.
    CPbzFilterHeaderPattern fromLine;
    fromLine.ParseFromJobLine(Parsed(HeadLine(6000, L"322150")));
    EXPECT_EQ(fromLine.GetItem(2), CString(L"322150"));
    // The 00 is the two-digit number that HeadLine writes after the article and its dot.
    EXPECT_EQ(fromLine.GetItem(3), CString(L"00"));
    EXPECT_TRUE(fromLine.Matches(head06000, false));
    EXPECT_FALSE(fromLine.Matches(head05999, false));
    // An angle line is no head line, so ParseFromJobLine keeps the pattern built before.
    fromLine.ParseFromJobLine(Parsed(AngleLine())); // no change
    EXPECT_TRUE(fromLine.Matches(head06000, false));
}

TEST(PbzFilterLinePatternTest, ParsesPrintsAndBuildsFromAJobLine)
{
    CPbzFilterLinePattern pattern;
    pattern.ParseFromString(L"BS00123401??ARO------M+100M?????");
    ASSERT_EQ(pattern.GetNumberDataFields(), 4);
    EXPECT_EQ(pattern.GetDataField(2), CString(L"??"));
    ASSERT_EQ(pattern.GetNumberMeasureFields(), 3);
    EXPECT_EQ(pattern.GetMeasureField(0), CString(L"------"));
    EXPECT_EQ(pattern.GetMeasureField(1), CString(L"+100"));
    EXPECT_EQ(pattern.GetAsString(), CString(L"BS00123401??ARO------M+100M?????"));

    // A text may stop within a field; the fields after it then do not exist and are not compared.
    pattern.ParseFromString(L"BS0012");
    EXPECT_EQ(pattern.GetNumberDataFields(), 1);
    EXPECT_EQ(pattern.GetDataField(0), CString(L"0012"));
    pattern.ParseFromString(L"BS");
    // Even a bare BS leaves one data field, so a count of 1 does not prove that a macro number was
    // given.
    EXPECT_EQ(pattern.GetNumberDataFields(), 1);
    pattern.ParseFromString(L"");
    EXPECT_TRUE(pattern.Matches(Parsed(L"BS0012340102AROM00500M00020")));

    const CPbzJobLine line = Parsed(L"BS0012340102AROM00500M00020");
    // A pattern built from a job line holds no wildcards, so it fits only lines with the same
    // fields and measures; one last digit more is enough to fail.
    pattern.ParseFromJobLine(line);
    EXPECT_EQ(pattern.GetAsString(), CString(L"BS0012340102AROM00500M00020"));
    EXPECT_TRUE(pattern.Matches(line));
    EXPECT_FALSE(pattern.Matches(Parsed(L"BS0012340102AROM00500M00021")));

    pattern.SetItems(L"12", L"1", L"2", L"");
    EXPECT_EQ(pattern.GetAsString(), CString(L"BS12????1?02???M00500M00020"));
    pattern.SetItems(L"12", L"1", L"x", L"ARO");
    // A count that is no number is filled with a wildcard like the other items.
    EXPECT_EQ(pattern.GetDataField(2), CString(L"x?"));
    pattern.ResetMeasures();
    // PushMeasure brings each text to a valid form: drops and calculations stay, empty or a lone
    // wildcard becomes five wildcards, 12 gets leading zeros and 1234567 is cut to its first five
    // digits.
    for (const wchar_t* psz : {L"------", L"+5", L"", L"?", L"12", L"1234567"})
        pattern.PushMeasure(psz);
    std::vector<CString> vctFields;
    for (int i = 0; i < pattern.GetNumberMeasureFields(); ++i)
        vctFields.push_back(pattern.GetMeasureField(i));
    EXPECT_EQ(vctFields, (std::vector<CString>{L"------", L"+5", L"?????", L"?????", L"00012", L"12345"}));
}

TEST(PbzFilterLinePatternTest, MatchesMeasureByMeasureAndAMissingMeasureOnlyByAWildcard)
{
    // A line of one measure: a measure pattern beyond it meets the empty text.
    const CPbzJobLine line = Parsed(L"BS0012340101AROM00500");
    struct SCase { const wchar_t* pszPattern; bool bMatches; };
    const SCase aCases[] = {
        {L"BS?????????????M00500", true},
        {L"BS?????????????M00501", false},
        {L"BS?????????????M00500M00500", false},
        {L"BS?????????????M00500M0????", false},
        {L"BS?????????????M00500M?????", true},
        {L"BS?????????????M00500M", true},
        {L"BS?????????????M?????M?????M?????", true},
    };
    for (const SCase& c : aCases) {
        CPbzFilterLinePattern pattern;
        pattern.ParseFromString(c.pszPattern);
        EXPECT_EQ(pattern.Matches(line), c.bMatches) << CString(c.pszPattern).ToUtf8();
    }
    // Measures of the line beyond the last pattern are not looked at.
    CPbzFilterLinePattern first;
    first.ParseFromString(L"BS?????????????M00500");
    EXPECT_TRUE(first.Matches(Parsed(L"BS0012340102AROM00500M00020")));
}

TEST(PbzFilterLinePatternTest, PatternBBuildsTheOutputLine)
{
    const CPbzJobLine source = Parsed(L"BS0012340102AROM00500M00020");
    struct SCase { const wchar_t* pszPatternB; const wchar_t* pszOutput; };
    // Wildcards copy from the source and everything else is written or calculated: M+100 turns
    // 00020 into 00120. The count is not adjusted, so a pattern that drops or adds a measure must
    // state the new count, 01 or 03. A measure the source lacks has to be a literal such as
    // M00100.
    const SCase aCases[] = {
        {L"BS?????????????M?????M+100", L"BS0012340102AROM00500M00120"},
        {L"BS????????01???M?????" L"------", L"BS0012340101AROM00500"},
        {L"BS????????03???M?????M?????M00100", L"BS0012340103AROM00500M00020M00100"},
        {L"BS00400101?????M?????M?????", L"BS0040010102AROM00500M00020"},
    };
    for (const SCase& c : aCases) {
        CPbzFilterLinePattern pattern;
        pattern.ParseFromString(c.pszPatternB);
        const CPbzJobLine output = pattern.DoLine(source);
        EXPECT_TRUE(output.IsWorking()) << CString(c.pszPatternB).ToUtf8();
        EXPECT_EQ(output.GetAsString(), CString(c.pszOutput)) << CString(c.pszPatternB).ToUtf8();
    }
    // Dropping a measure without restating the count builds no valid machining line.
    CPbzFilterLinePattern dropped;
    dropped.ParseFromString(L"BS?????????????M?????");
    // The wildcard copies the count 02 while only M00500 is written. DoLine does not throw for
    // this, so the caller has to ask IsWorking.
    EXPECT_FALSE(dropped.DoLine(source).IsWorking());

    // The third measure has no source value, so a calculation, a wildcard and even a drop throw
    // here. This is stricter than Matches, where a wildcard accepts a missing measure.
    for (const wchar_t* psz : {L"BS????????03???M?????M?????M+100", L"BS????????03???M?????M?????M?????",
                               L"BS????????03???M?????M?????" L"------"}) {
        CPbzFilterLinePattern pattern;
        pattern.ParseFromString(psz);
        ExpectFault(L"PbzFilterLinePattern", 175, [&] { pattern.DoLine(source); });
    }
}
