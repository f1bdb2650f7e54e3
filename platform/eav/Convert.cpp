#include "eav/Convert.h"

#include <algorithm>
#include <charconv>
#include <cmath>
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
    const std::to_chars_result text = std::to_chars(sz, sz + sizeof sz, dResult, std::chars_format::general, 15);
    double dClean = dResult;
    std::from_chars(sz, text.ptr, dClean);
    return dClean;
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

// The numbers are read with std::from_chars, which knows no locale: "14.5" is 14.5 however the
// process is set up. Beyond the range the value stops at its end, as the C library's conversions do.
void UtilConvert(const CString& strText, long& lValue)
{
    const std::string s = NumericPrefix(strText, false);
    const char* pFirst = s.data() + (!s.empty() && s[0] == '+' ? 1 : 0);
    lValue = 0;
    if (std::from_chars(pFirst, s.data() + s.size(), lValue).ec == std::errc::result_out_of_range)
        lValue = s[0] == '-' ? std::numeric_limits<long>::min() : std::numeric_limits<long>::max();
}

void UtilConvert(const CString& strText, double& dValue)
{
    const std::string s = NumericPrefix(strText, true);
    const char* pFirst = s.data() + (!s.empty() && s[0] == '+' ? 1 : 0);
    const char* pLast = s.data() + s.size();
    dValue = 0.0;
    if (std::from_chars(pFirst, pLast, dValue).ec != std::errc::result_out_of_range)
        return;
    // Too large becomes infinity, too small zero: the place of the first significant digit and the
    // exponent tell which.
    const bool bNegative = s[0] == '-';
    const char* pMantissa = pFirst + (bNegative ? 1 : 0);
    const char* pExponent = std::find_if(pMantissa, pLast, [](char ch) { return ch == 'e' || ch == 'E'; });
    long lExponent = 0;
    if (pExponent != pLast) {
        const char* pDigits = pExponent + 1;
        const bool bNegativeExponent = *pDigits == '-';
        pDigits += *pDigits == '+' || *pDigits == '-' ? 1 : 0;
        if (std::from_chars(pDigits, pLast, lExponent).ec == std::errc::result_out_of_range)
            lExponent = std::numeric_limits<long>::max() / 2;
        lExponent = bNegativeExponent ? -lExponent : lExponent;
    }
    auto isSignificant = [](char ch) { return ch >= '1' && ch <= '9'; };
    const char* pPoint = std::find(pMantissa, pExponent, '.');
    const char* pFirstInteger = std::find_if(pMantissa, pPoint, isSignificant);
    long lMagnitude = 0;
    if (pFirstInteger != pPoint)
        lMagnitude = static_cast<long>(pPoint - pFirstInteger) - 1;
    else if (pPoint != pExponent)
        lMagnitude = -static_cast<long>(std::find_if(pPoint + 1, pExponent, isSignificant) - pPoint);
    const bool bOverflow = lMagnitude + lExponent > 0;
    dValue = bOverflow ? (bNegative ? -HUGE_VAL : HUGE_VAL) : (bNegative ? -0.0 : 0.0);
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
