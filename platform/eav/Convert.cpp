#include "eav/Convert.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

double Round(double dValue, double dStep)
{
    if (!(dStep > 0.0))
        return dValue;
    return std::round(dValue / dStep) * dStep;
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
            bDigits = bDigits || frac.size() > 1;
            s += frac;
            i = j;
            if (i < n && (strText[i] == L'e' || strText[i] == L'E')) {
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
        }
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
