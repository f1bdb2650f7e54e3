#include "eav/Convert.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

double Round(double dValue, double dStep)
{
    if (!(dStep > 0.0) || !std::isfinite(dValue))
        return dValue;
    // 0.15 / 0.1 is 1.4999999999999998 in binary: a nudge of a few units in the last place lets such a
    // half count as the half it stands for.
    const double dQuotient = dValue / dStep;
    if (std::abs(dQuotient) >= 0x1p52)
        return dValue; // already a whole number of steps
    const double dNudge = std::abs(dQuotient) * 4 * std::numeric_limits<double>::epsilon();
    const double dUnits = std::round(dQuotient + std::copysign(dNudge, dQuotient));
    // 3 * 0.1 is 0.30000000000000004: give the result the decimals a person would write.
    const double dResult = dUnits * dStep;
    if (std::abs(dResult) >= 1e15)
        return dResult; // beyond 15 digits there are no stray decimals to clean
    char sz[40];
    std::snprintf(sz, sizeof sz, "%.15g", dResult);
    return std::strtod(sz, nullptr);
}

CString ToString(long lValue) { return CString(std::to_wstring(lValue)); }

CString ToString(double dValue)
{
    if (dValue == 0.0)
        return CString(L"0"); // also -0.0
    char sz[64];
    // Shortest round-trip form; fixed notation for the magnitudes rule rows hold.
    auto result = std::abs(dValue) >= 1e-5 && std::abs(dValue) < 1e17
                      ? std::to_chars(sz, sz + sizeof sz, dValue, std::chars_format::fixed)
                      : std::to_chars(sz, sz + sizeof sz, dValue);
    if (result.ec != std::errc())
        return CString(L"0");
    return CString(std::string_view(sz, static_cast<size_t>(result.ptr - sz)));
}

namespace {

// The numeric prefix after leading blanks, as narrow text for the C library.
std::string NumericPrefix(const CString& strText, bool bAllowFraction)
{
    std::string s;
    int i = 0;
    const int n = strText.GetLength();
    while (i < n && (strText[i] == L' ' || strText[i] == L'\t'))
        ++i;
    if (i < n && (strText[i] == L'-' || strText[i] == L'+'))
        s += static_cast<char>(strText[i++]);
    bool bDigits = false;
    while (i < n && strText[i] >= L'0' && strText[i] <= L'9') {
        s += static_cast<char>(strText[i++]);
        bDigits = true;
    }
    if (bAllowFraction && i < n && strText[i] == L'.') {
        std::string frac = ".";
        int j = i + 1;
        while (j < n && strText[j] >= L'0' && strText[j] <= L'9')
            frac += static_cast<char>(strText[j++]);
        if (frac.size() > 1 || bDigits) {
            bDigits = true;
            s += frac;
            i = j;
        }
    }
    // An exponent belongs to the number only when digits follow it ("1e5" is 100000, "2e" is 2).
    if (bAllowFraction && bDigits && i < n && (strText[i] == L'e' || strText[i] == L'E')) {
        std::string exp = "e";
        int k = i + 1;
        if (k < n && (strText[k] == L'-' || strText[k] == L'+'))
            exp += static_cast<char>(strText[k++]);
        bool bExpDigits = false;
        while (k < n && strText[k] >= L'0' && strText[k] <= L'9') {
            exp += static_cast<char>(strText[k++]);
            bExpDigits = true;
        }
        if (bExpDigits)
            s += exp;
    }
    return bDigits ? s : std::string();
}

} // namespace

void UtilConvert(const CString& strText, long& lValue)
{
    const std::string s = NumericPrefix(strText, false);
    lValue = s.empty() ? 0 : std::strtol(s.c_str(), nullptr, 10);
}

void UtilConvert(const CString& strText, double& dValue)
{
    const std::string s = NumericPrefix(strText, true);
    dValue = s.empty() ? 0.0 : std::strtod(s.c_str(), nullptr);
}

long UtilConvertToLong(const CString& strText)
{
    long l = 0;
    UtilConvert(strText, l);
    return l;
}

double UtilConvertToDouble(const CString& strText)
{
    double d = 0.0;
    UtilConvert(strText, d);
    return d;
}
