/*
 * Checks the conversions between numbers and text: rounding to a step, writing the shortest text
 * that reads back exactly, and reading a number from the front of a text. The last test repeats
 * parts of this under a German locale, together with formatting, database values and settings.
 */
#include "eav/Convert.h"

#include "support/GermanLocale.h"
#include "dbi/DbiParams.h"
#include "eav/EavSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Convert, RoundToStep)
{
    struct SCase
    {
        double dValue, dStep, dExpected;
    };
    // Halves go away from zero: 17.5 / 5 = 3.5 becomes 4 steps, so 20. 0.15 / 0.1 and 1.005 / 0.01
    // fall just short of a half in binary, yet must round up as they would on paper. A step of
    // zero or below leaves the value unchanged.
    const SCase aCases[] = {
        {2.5, 1.0, 3.0},         {-2.5, 1.0, -3.0},     {2.4999, 1.0, 2.0},   {0.15, 0.1, 0.2},
        {-0.15, 0.1, -0.2},      {0.3, 0.1, 0.3},       {1234.5678, 0.01, 1234.57},
        {17.0, 5.0, 15.0},       {17.5, 5.0, 20.0},     {1.005, 0.01, 1.01},  {3.7, 0.0, 3.7},
        {3.7, -1.0, 3.7},        {0.0, 0.5, 0.0},       {1e16 + 2, 1.0, 1e16 + 2},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(Round(c.dValue, c.dStep), c.dExpected) << c.dValue << " step " << c.dStep;
    // NaN is unequal even to itself, so it cannot go into the table.
    EXPECT_TRUE(std::isnan(Round(std::nan(""), 1.0)));
}

// Rule rows compare against these texts: the shortest text that reads back to the same value.
TEST(Convert, ToStringShortestRoundTrip)
{
    struct SCase
    {
        double dValue;
        const wchar_t* pszExpected;
    };
    // Negative zero loses its sign, and 0.1 + 0.2 needs all its 17 digits to stay distinct from
    // 0.3.
    const SCase aCases[] = {
        {14.0, L"14"},     {14.5, L"14.5"},   {0.1, L"0.1"},         {-3.25, L"-3.25"},
        {0.0, L"0"},       {-0.0, L"0"},      {1e-3, L"0.001"},      {123456789.0, L"123456789"},
        {0.1 + 0.2, L"0.30000000000000004"},  {2.0 / 3.0, L"0.6666666666666666"},
        {1e20, L"1e+20"},  {1e-7, L"1e-07"},
    };
    for (const SCase& c : aCases) {
        EXPECT_EQ(ToString(c.dValue), c.pszExpected) << c.dValue;
        EXPECT_EQ(UtilConvertToDouble(ToString(c.dValue)), c.dValue == 0.0 ? 0.0 : c.dValue);
    }
    EXPECT_EQ(ToString(0L), L"0");
    EXPECT_EQ(ToString(-42L), L"-42");
    EXPECT_EQ(ToString(5000000000L), L"5000000000");
    EXPECT_EQ(ToString(7), L"7");
}

// Leading blanks skipped, the longest numeric prefix taken, 0 without one.
TEST(Convert, UtilConvertTakesNumericPrefix)
{
    struct SCase
    {
        const wchar_t* pszText;
        long lExpected;
        double dExpected;
    };
    // The two readers stop at different places: as a long, "1e3" ends at the e and gives 1, as a
    // double it gives 1000. An unfinished exponent such as "2e+" is dropped and leaves 2. A blank
    // after the sign means that there is no number.
    const SCase aCases[] = {
        {L"12", 12, 12.0},
        {L"  12abc", 12, 12.0},
        {L"\t-3.5mm", -3, -3.5},
        {L"+7", 7, 7.0},
        {L"14.9", 14, 14.9},
        {L".5", 0, 0.5},
        {L"5.", 5, 5.0},
        {L"1e3", 1, 1000.0},
        {L"2.5E-1x", 2, 0.25},
        {L"2e", 2, 2.0},
        {L"2e+", 2, 2.0},
        {L"abc", 0, 0.0},
        {L"", 0, 0.0},
        {L"-", 0, 0.0},
        {L"- 3", 0, 0.0},
        {L".", 0, 0.0},
        {L"0042", 42, 42.0},
        {L"9223372036854775807", std::numeric_limits<long>::max(), 9223372036854775807.0},
    };
    for (const SCase& c : aCases) {
        // Starting from -1 shows that a text without a number really writes 0 and does not leave
        // the variable alone.
        long l = -1;
        double d = -1.0;
        UtilConvert(CString(c.pszText), l);
        UtilConvert(CString(c.pszText), d);
        EXPECT_EQ(l, c.lExpected) << CString(c.pszText);
        EXPECT_EQ(d, c.dExpected) << CString(c.pszText);
    }
}

// A job file's bytes and the numbers read from rule rows and settings are the same in every locale:
// under a German one the C library would write "1,5" and read "14.5" as 14.
TEST(Convert, NumbersKeepTheirPointUnderAGermanLocale)
{
    CGermanLocaleScope german;
    if (!german.IsActive())
        GTEST_SKIP() << "no German locale on this machine";
    CString str;
    // Exponents have at least three digits here, so 1.5 becomes 1.500000e+000, and %s accepts a
    // double as well.
    str.Format(L"%.2f|%e|%g|%G|%8.3f|%a|%s", 1234.5, 1.5, 0.25, 2.5e-120, -3.14159, 1.5, 2.75);
    EXPECT_EQ(str, L"1234.50|1.500000e+000|0.25|2.5E-120|  -3.142|0x1.8p+0|2.75");
    EXPECT_EQ(Round(1234.5678, 0.01), 1234.57);
    EXPECT_EQ(ToString(14.5), L"14.5");
    EXPECT_EQ(UtilConvertToDouble(L"14.5"), 14.5);
    EXPECT_EQ(UtilConvertToDouble(L"2.5E-1x"), 0.25);
    EXPECT_EQ(CDbiValue(CString(L"14.5")).AsDouble(), 14.5);
    EavSettings::LoadFromJson(R"({"Company": {"Product": {"Factor": "0.75"}}})");
    EavSettings settings;
    ASSERT_TRUE(settings.Open(L"Company\\Product", false));
    EXPECT_EQ(settings.GetValueAsDouble(L"Factor", false, 0.0), 0.75);
    // The loaded settings are static and would otherwise remain for later tests.
    EavSettings::Reset();
}
