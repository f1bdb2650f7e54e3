/*
 * Checks the character rules for the two texts the filter works with: job lines as a job file
 * holds them, and filter lines whose patterns select and change them. Tables pair a text with its
 * expected verdict and run it through the checks for whole lines and for their parts, such as
 * header patterns, start codes and measure items. The two differ in strictness: a machining line
 * needs all its columns, while a pattern may hold '?' and stop early. The conversions at the end
 * turn numbers into zero-padded digits and back.
 */
#include "jobfilter/PbzFilterTools.h"

#include <gtest/gtest.h>

namespace {

// A bar head line of 69 characters with the given angle marks (columns 26-29).
CString HeadLine(const wchar_t* pszMarks = L"||||")
{
    // 26 characters stand before the marks and 39 behind them, so exactly four marks give 69; any
    // other number shifts the later columns.
    return CString(L"SJOB1  7    0012P004711.00") + pszMarks + L"0000W001L65000S0000EV1       PROFILNAME";
}

// bValid is the verdict of whichever check the test calls, so one type serves job lines, filter
// lines and header patterns.
struct SCase
{
    const wchar_t* pszText;
    bool bValid;
};

} // namespace

TEST(PbzFilterToolsTest, JobLinesOfEachKind)
{
    CPbzFilterTools tools;
    // The column numbers in these tests count on this length; with another one, the broken head
    // lines would be refused for the wrong reason.
    ASSERT_EQ(HeadLine().GetLength(), 69);
    // A machining line is BS, six digits of code, two digits, a two-digit count and a three-letter
    // start code, 15 characters, plus six per measure: count 02 gives 15 + 2 * 6 = 27. The
    // accepted start codes take one letter each from A/E, L/R and O/U in differing order, so AAO
    // lacks L/R and ARE lacks O/U.
    const SCase aCases[] = {
        {L"", false},
        {L" * comment", false},
        {L"*", true},
        {L"* Bohrung - ( 3 )", true},
        {L"X1234", false},
        {L"BS0000011000ARO", true},
        {L"BS0000011000OLA", true},
        {L"BS0000011000AAO", false},
        {L"BS0000011000ARE", false},
        {L"BS0000011001ARO", false},          // count 01 needs one measure
        {L"BS0000011001AROM00500", true},
        {L"BS0000011001AROM0050", false},     // 20 characters
        {L"BS0000011001AROX00500", false},    // no 'M'
        {L"BS0000011001AROM005a0", false},
        {L"BX0000011000ARO", false},          // column 1 must be 'S'
        {L"BS00000a1000ARO", false},
        {L"BS0001230102RAOM00500M00020", true},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(tools.IsValidJobLine(c.pszText), c.bValid) << CString(c.pszText);
}

TEST(PbzFilterToolsTest, HeadLineColumns)
{
    CPbzFilterTools tools;
    EXPECT_TRUE(tools.IsValidJobLine(HeadLine()));
    EXPECT_TRUE(tools.IsValidJobLine(HeadLine(L"\\/|/")));
    EXPECT_FALSE(tools.IsValidJobLine(HeadLine(L"| ||")));       // a blank angle mark
    EXPECT_FALSE(tools.IsValidJobLine(HeadLine().Left(68)));
    EXPECT_FALSE(tools.IsValidJobLine(HeadLine() + L" "));
    // Each tested column, broken alone.
    for (int iColumn : {12, 15, 16, 23, 24, 25, 34, 35, 37, 38, 39, 43}) {
        // A fresh head line each round leaves one broken column as the only cause. An 'x' is
        // neither a digit nor the fixed character of columns 16, 23, 34 and 38 (P, point, W, L);
        // the digit runs are probed at their first and last column.
        CString strLine = HeadLine();
        strLine.SetAt(iColumn, L'x');
        EXPECT_FALSE(tools.IsHeader(strLine)) << iColumn;
    }
    // Untested columns take anything; column 0 is the caller's.
    CString strLine = HeadLine();
    strLine.SetAt(0, L'Q');
    strLine.SetAt(30, L'x');
    strLine.SetAt(44, L'x');
    EXPECT_TRUE(tools.IsHeader(strLine));
    // The same text passes IsHeader, so a caller of IsHeader must look at the first character
    // itself.
    EXPECT_FALSE(tools.IsValidJobLine(strLine));
}

TEST(PbzFilterToolsTest, SmallChecks)
{
    CPbzFilterTools tools;
    EXPECT_TRUE(tools.IsPosInfo(L""));
    EXPECT_TRUE(tools.IsPosInfo(L"|/\\"));
    EXPECT_FALSE(tools.IsPosInfo(L"|||||"));
    EXPECT_FALSE(tools.IsPosInfo(L"|?"));
    EXPECT_TRUE(tools.IsMeasure(L"M00500"));
    EXPECT_FALSE(tools.IsMeasure(L"N00500"));
    EXPECT_FALSE(tools.IsMeasure(L"M0050"));
    EXPECT_TRUE(tools.IsStartInfo(L"ULE"));
    EXPECT_FALSE(tools.IsStartInfo(L"AROA"));
    EXPECT_FALSE(tools.IsStartInfo(L"aro"));
    // A start pattern may be shorter than three letters, but AE? fails because both letters come
    // from the same pair.
    EXPECT_TRUE(tools.IsStartPattern(L""));
    EXPECT_TRUE(tools.IsStartPattern(L"A??"));
    EXPECT_TRUE(tools.IsStartPattern(L"?O"));
    EXPECT_FALSE(tools.IsStartPattern(L"AE?"));
    EXPECT_FALSE(tools.IsStartPattern(L"AROU"));
    EXPECT_FALSE(tools.IsStartPattern(L"AX"));
    // An operator comes first, followed by one to five digits.
    EXPECT_TRUE(tools.IsCalcPattern(L"+1"));
    EXPECT_TRUE(tools.IsCalcPattern(L"/12345"));
    EXPECT_FALSE(tools.IsCalcPattern(L"+"));
    EXPECT_FALSE(tools.IsCalcPattern(L"+123456"));
    EXPECT_FALSE(tools.IsCalcPattern(L"1+2"));
    EXPECT_TRUE(tools.IsNum(L"", 99));
    // Four digits pass with 99, so the second argument is not always an exact length.
    EXPECT_TRUE(tools.IsNum(L"0123", 99));
    EXPECT_FALSE(tools.IsNum(L"12a", 99));
    EXPECT_FALSE(tools.IsNum(L"123", 2));
    EXPECT_TRUE(tools.IsNumPattern(L"", 99));
    EXPECT_TRUE(tools.IsNumPattern(L"1?3", 3));
    // Too short also fails: with 3, the pattern needs three characters, not at most three.
    EXPECT_FALSE(tools.IsNumPattern(L"12", 3));
    EXPECT_FALSE(tools.IsNumPattern(L"1x", 99));
}

TEST(PbzFilterToolsTest, StoredFilterLines)
{
    CPbzFilterTools tools;
    // A star and blanks may precede a line, but what follows must be valid by itself. Then come an
    // optional header pattern closed by '$' and an action: '/', '%', A-, AxB, A+B or '+' with a
    // complete job line. The count column of a pattern is not compared with its measures: count 01
    // followed by four measure items passes, though a job line with such a mismatch is refused.
    const SCase aCases[] = {
        {L"/", true},
        {L"%", true},
        {L"*/", true},
        {L"*   /", true},
        {L"*", false},
        {L"*  ", false},
        {L" /", false},
        {L"", false},
        {L"/x", false},
        {L"&&&&&&$/", true},
        {L"&&&&&&$%", true},
        {L"&&&&&&$", false},            // a header pattern alone
        {L"&&&&&&/", false},            // no '$'
        {L"&a&b&c&d&e$/", false},       // five '&'
        {L"&a&b&c&d&e&f&$/", false},    // seven '&'
        {L"&JOB1&7&322150&||||&L65000&PROFIL$/", true},
        {L"*&JOB1&7&322150&||||&L65000&PROFIL$/", true},
        {L"BS123456-", true},
        {L"BS123456xBS654321", true},
        {L"BS123456+BS654321", true},
        {L"BS123456", false},
        {L"BS1234567801ARO------xBS123456", false},
        {L"BS1234567801ARO------", false},
        {L"BS123456xBS1234567801ARO------", true},
        {L"BS1234567801AROM+12xBS123456", false},
        {L"BS123456xBS1234567801AROM+12", true},
        {L"BS123456xBS1234567801AROM/5", true},
        {L"BS123456xBS1234567801AROM+", false},
        {L"BS1234567801AROM+-", false},
        {L"BS1234567801AROM-", true},    // remove: pattern A ends in a lone 'M'
        {L"BS1234567801AROM00500M?????" L"-", true},
        {L"BS1234567801AROM00500?-", true},
        {L"BS1234567801AROMx0500-", false},
        {L"BS12345678??ARO-", true},
        {L"BS1234567801AXO-", false},
        {L"BS123456xBS1234567801AROM+12M00010------M?????", true},
        {L"+BS0000011001AROM00500", true},
        {L"+XS0000011001AROM00500", true},  // the character after '+' is not looked at
        {L"+BS0000011001AROM0050", false},
        {L"&&&&&&$+BS0000011000ARO", true},
        {L"BX123456-", false},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(tools.IsValidFilterLine(c.pszText), c.bValid) << CString(c.pszText);
}

TEST(PbzFilterToolsTest, HeaderPatternItems)
{
    CPbzFilterTools tools;
    // The six items hold at most 6, 5, 8, 4, 5 and 10 characters, not counting the L that may lead
    // the fifth. In the third, places seven and eight take a digit or '?', so KLMNOP1? passes and
    // KLMNOPX2 does not.
    const SCase aCases[] = {
        {L"&&&&&&$", true},
        {L"&123456&12345&KLMNOP12&|/\\?&L12345&1234567890$", true},
        {L"&1234567&&&&&$", false},
        {L"&&123456&&&&$", false},
        {L"&&&KLMNOP12&&&$", true},
        {L"&&&KLMNOP1?&&&$", true},
        {L"&&&KLMNOPX2&&&$", false},
        {L"&&&KLMNOPQRS&&&$", false},
        {L"&&&&||||?&&$", false},
        {L"&&&&|x&&$", false},
        {L"&&&&&L12345&$", true},
        {L"&&&&&12?45&$", true},
        {L"&&&&&L&$", true},
        {L"&&&&&LL123&$", false},
        {L"&&&&&1L234&$", false},
        {L"&&&&&L123456&$", false},
        {L"&&&&&&12345678901$", false},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(tools.IsHeaderPattern(c.pszText), c.bValid) << CString(c.pszText);
}

TEST(PbzFilterToolsTest, MeasureItemsBySide)
{
    CPbzFilterTools tools;
    using E = CPbzFilterTools::EPosition;
    // bSearch is the verdict for pattern A, which selects lines, bResult the one for pattern B,
    // which forms the new line.
    struct SItem
    {
        const wchar_t* pszItem;
        bool bSearch;
        bool bResult;
    };
    // Six dashes and a calculation such as M+12 describe a change, so they pass on the result side
    // only. M+12345 is valid with seven characters, while M001500 is one digit too long on both
    // sides.
    const SItem aItems[] = {
        {L"------", false, true}, {L"M", true, true},          {L"?", true, true},
        {L"M00150", true, true},  {L"?0?50", true, true},      {L"M001500", false, false},
        {L"M+12", false, true},   {L"M/5", false, true},       {L"M+", false, false},
        {L"M+12345", false, true}, {L"M+123456", false, false}, {L"M1+2", false, false},
        {L"X00150", false, false}, {L"", false, false},
    };
    for (const SItem& c : aItems) {
        EXPECT_EQ(tools.IsMeasurePattern(c.pszItem, E::PositionSearch), c.bSearch) << CString(c.pszItem);
        EXPECT_EQ(tools.IsMeasurePattern(c.pszItem, E::PositionResult), c.bResult) << CString(c.pszItem);
    }
    EXPECT_TRUE(tools.IsMacroPattern(L"BS1234567801AROM", E::PositionSearch));
    EXPECT_TRUE(tools.IsMacroPattern(L"BS1234567801ARO?", E::PositionResult));
    // The six-digit code must be complete; after it a pattern may break off, even inside the start
    // code as in the last case.
    EXPECT_FALSE(tools.IsMacroPattern(L"BS12345", E::PositionSearch));
    EXPECT_TRUE(tools.IsMacroPattern(L"BS1234567801A", E::PositionSearch));
}

TEST(PbzFilterToolsTest, Conversions)
{
    CPbzFilterTools tools;
    EXPECT_EQ(tools.Int2CString(0), CString(L"00000"));
    EXPECT_EQ(tools.Int2CString(42), CString(L"00042"));
    EXPECT_EQ(tools.Int2CString(99999), CString(L"99999"));
    // A number too wide for five digits is kept whole, not cut, so the result can outgrow a
    // measure column.
    EXPECT_EQ(tools.Int2CString(123456), CString(L"123456"));
    EXPECT_EQ(tools.ExtendDigits(L"12", 5), CString(L"00012"));
    EXPECT_EQ(tools.ExtendDigits(L"123456", 5), CString(L"123456"));
    EXPECT_EQ(tools.ExtendString(L"AB", 4), CString(L"AB??"));
    EXPECT_EQ(tools.ExtendString(L"ABCDE", 4), CString(L"ABCDE"));
    EXPECT_EQ(tools.CString2Int(L""), 0);
    EXPECT_EQ(tools.CString2Int(L"00150"), 150);
    // The digits are not checked: 0 * 10 + ('a' - '0') = 97 - 48 = 49. Text that may hold other
    // characters needs IsNum first.
    EXPECT_EQ(tools.CString2Int(L"0a"), 49);
    EXPECT_EQ(tools.CString2LInt(L"99999"), 99999L);
}
