#include "afx/String.h"

#include <gtest/gtest.h>

#include <limits>
#include <variant>

TEST(Format, SmokeZeroPaddedString)
{
    CString str;
    str.Format(L"%06.6s|%-6.6s|%04ld|M%05.5ld|%05.0f", CString(L"4711"), L"ab", 7L, -12L, 3.5);
    EXPECT_EQ(str, L"004711|ab    |0007|M-00012|00004");
}

namespace {

struct SFormatCase
{
    const wchar_t* pszFormat;
    std::variant<int, long, double, wchar_t, CString, const wchar_t*, const char*> arg;
    const wchar_t* pszExpected;
};

} // namespace

// The forms the job file and the host's texts rely on, with the Windows runtime's rules.
TEST(Format, WindowsPrintfForms)
{
    const CString strLong(L"ABCDEFGHIJKL");
    const SFormatCase aCases[] = {
        // strings: wide %s, zero flag pads with zeros, precision cuts
        {L"%06.6s", CString(L"4711"), L"004711"},
        {L"%06.6s", CString(L"12345678"), L"123456"},
        {L"%-6.6s", CString(L"ab"), L"ab    "},
        {L"%-6.6s", CString(L"abcdefgh"), L"abcdef"},
        {L"%-10.10s", strLong, L"ABCDEFGHIJ"},
        {L"%-10.10s", CString(), L"          "},
        {L"%-5.5s", CString(L"\u00c4rger"), L"\u00c4rger"},
        {L"[%s]", L"wide", L"[wide]"},
        {L"[%S]", "narrow", L"[narrow]"},
        {L"[%10s]", CString(L"r"), L"[         r]"},
        // longs: padding, precision, sign kept, no 32-bit wrap-around
        {L"%04ld", 7L, L"0007"},
        {L"%04ld", 12345L, L"12345"},
        {L"%02ld", 3L, L"03"},
        {L"%03ld", 42L, L"042"},
        {L"%05ld", -12L, L"-0012"},
        {L"%06.6ld", 123L, L"000123"},
        {L"%02.2ld", 5L, L"05"},
        {L"M%05.5ld", 15L, L"M00015"},
        {L"M%05.5ld", 100000L, L"M100000"},
        {L"M%05.5ld", -12L, L"M-00012"},
        {L"M%.5ld", 20000L, L"M20000"},
        {L"M%.5ld", -7L, L"M-00007"},
        {L"%ld", 5000000000L, L"5000000000"},
        {L"%-3.3d", 7, L"007"},
        {L"%-3.3d", 1234, L"1234"},
        {L"W%03ld", 1L, L"W001"},
        {L"L%05ld", 30000L, L"L30000"},
        // doubles: halves round away from zero as the Windows runtime does
        {L"%05.0f", 4512.0, L"04512"},
        {L"%05.0f", 2.5, L"00003"},
        {L"%05.0f", 3.5, L"00004"},
        {L"%05.0f", -2.5, L"-0003"},
        {L"%.2f", 0.125, L"0.13"},
        {L"%.1f", 14.25, L"14.3"},
        {L"%.0f", 0.4, L"0"},
        {L"%f", 1.5, L"1.500000"},
        {L"%8.3f", -3.14159, L"  -3.142"},
        {L"%-8.1f|", 2.0, L"2.0     |"},
        {L"%+.1f", 2.0, L"+2.0"},
        {L"%.1f", 99.95, L"100.0"},
        {L"%.0f", 1e20, L"100000000000000000000"},
        // exponents: at least three digits, padding around the whole text
        {L"%g", 30404.0, L"30404"},
        {L"%g", 1234567.0, L"1.23457e+006"},
        {L"%g", 0.00001, L"1e-005"},
        {L"%G", 2.5e-120, L"2.5E-120"},
        {L"%e", 1.5, L"1.500000e+000"},
        {L"%12.3e", -1234.4, L" -1.234e+003"},
        {L"%012.2e", -1234.4, L"-001.23e+003"},
        {L"%-12.1e|", 0.25, L"2.5e-001    |"},
        {L"%#g", 2.0, L"2.00000"},
        {L"%g", 100000.0, L"100000"},
        {L"%g", 0.0001, L"0.0001"},
        {L"%.3g", 99999.0, L"1e+005"},
        {L"%+010.1f", 1.25, L"+0000001.3"},
        {L"%08.2e", std::numeric_limits<double>::infinity(), L"     inf"},
        {L"%a", 1.5, L"0x1.8p+0"},
        {L"%s", 0.5, L"0.5"},
        // odds and ends
        {L"100%%", 0, L"100%"},
        {L"%c", L'x', L"x"},
        {L"%d", CString(L"12"), L"0"},
        {L"%s", 42L, L"42"},
        {L"%y", 1, L"%y"},
    };
    for (const SFormatCase& c : aCases) {
        CString str;
        std::visit([&](const auto& value) { str.Format(c.pszFormat, value); }, c.arg);
        EXPECT_EQ(str, c.pszExpected) << "format " << CString(c.pszFormat);
    }
}

// A text given as argument is never read as a format, however many "%" it holds.
TEST(Format, PercentInArgumentsStaysText)
{
    CString str;
    str.Format(L"%s|%-6.6s", CString(L"50% %s %d"), CString(L"%%%"));
    EXPECT_EQ(str, L"50% %s %d|%%%   ");
}

// A width or precision beyond any column is taken at its limit: it neither wraps to a negative int
// ("%4294967297d") nor asks for gigabytes ("%99999999999d").
TEST(Format, HugeWidthsAndPrecisionsAreClamped)
{
    const std::wstring strWide(4096, L' ');
    struct SCase
    {
        const wchar_t* pszFormat;
        size_t nLength;
    };
    const SCase aCases[] = {
        {L"%4294967297d", 4096}, {L"%99999999999d", 4096}, {L"%-99999999999s|", 4097},
        {L"%.99999999999d", 4096}, {L"%.99999999999f", 4098}, {L"%99999999999.3e", 4096},
    };
    for (const SCase& c : aCases) {
        CString str;
        str.Format(c.pszFormat, 7);
        EXPECT_EQ(static_cast<size_t>(str.GetLength()), c.nLength) << CString(c.pszFormat);
    }
    CString str;
    str.Format(L"[%*d]", std::numeric_limits<long long>::min(), 5); // a negative width means left-aligned
    EXPECT_EQ(str.GetLength(), 4098);
    EXPECT_EQ(str.Left(3), L"[5 ");
}

// A double given to an integer conversion is cut towards zero and held within 64 bits; NaN is 0.
TEST(Format, DoublesGivenToIntegerConversionsAreHeldInRange)
{
    const double dInf = std::numeric_limits<double>::infinity();
    struct SCase
    {
        double dValue;
        const wchar_t* pszExpected;
    };
    const SCase aCases[] = {
        {2.9, L"2"}, {-2.9, L"-2"}, {std::numeric_limits<double>::quiet_NaN(), L"0"},
        {dInf, L"9223372036854775807"}, {-dInf, L"-9223372036854775808"}, {1e19, L"9223372036854775807"},
        {-1e19, L"-9223372036854775808"}, {0x1p63, L"9223372036854775807"},
    };
    for (const SCase& c : aCases) {
        CString str;
        str.Format(L"%d", c.dValue);
        EXPECT_EQ(str, c.pszExpected) << c.dValue;
    }
    CString str;
    str.Format(L"%u|%x", dInf, -1.0);
    EXPECT_EQ(str, L"9223372036854775807|ffffffffffffffff");
}
