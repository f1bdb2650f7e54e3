#include "afx/Format.h"

#include "afx/CodePage.h"
#include "afx/String.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

FormatArg::FormatArg(const CString& str) : m_eKind(EKind::WideText), m_wstr(str.GetString(), str.GetLength()) {}

// A double given to an integer conversion is cut towards zero and held within long long: NaN is 0,
// infinities and values beyond 2^63 stop at the ends, since a plain cast of them is undefined.
static long long TruncatedToLongLong(double dValue)
{
    if (std::isnan(dValue))
        return 0;
    if (dValue >= 0x1p63)
        return std::numeric_limits<long long>::max();
    if (dValue < -0x1p63)
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(dValue);
}

long long FormatArg::AsSigned() const
{
    switch (m_eKind) {
    case EKind::Signed: return m_llValue;
    case EKind::Unsigned: return static_cast<long long>(m_ullValue);
    case EKind::Double: return TruncatedToLongLong(m_dValue);
    default: return 0;
    }
}

unsigned long long FormatArg::AsUnsigned() const
{
    switch (m_eKind) {
    case EKind::Signed: return static_cast<unsigned long long>(m_llValue);
    case EKind::Unsigned: return m_ullValue;
    case EKind::Double: return static_cast<unsigned long long>(TruncatedToLongLong(m_dValue));
    default: return 0;
    }
}

double FormatArg::AsDouble() const
{
    switch (m_eKind) {
    case EKind::Signed: return static_cast<double>(m_llValue);
    case EKind::Unsigned: return static_cast<double>(m_ullValue);
    case EKind::Double: return m_dValue;
    default: return 0.0;
    }
}

namespace {

// Widths and precisions beyond this are taken as this: "%99999999999d" must not ask for gigabytes,
// and no job-file column is anywhere near as wide.
constexpr int s_iMaxWidth = 4096;

struct Directive
{
    bool bLeft = false, bPlus = false, bSpace = false, bZero = false, bAlt = false;
    int iWidth = -1;
    int iPrecision = -1;
    wchar_t chConversion = 0;
};

void AppendFloat(std::wstring& out, const Directive& d, double dValue);

// The text of an argument when a directive asks for a string but got something else.
std::wstring ArgumentAsText(const FormatArg& arg)
{
    switch (arg.Kind()) {
    case FormatArg::EKind::WideText: return std::wstring(arg.AsWide());
    case FormatArg::EKind::NarrowText: return FromSystemCodePage(arg.AsNarrow());
    case FormatArg::EKind::Double: {
        Directive d;
        d.chConversion = L'g';
        std::wstring text;
        AppendFloat(text, d, arg.AsDouble());
        return text;
    }
    case FormatArg::EKind::Unsigned: return std::to_wstring(arg.AsUnsigned());
    case FormatArg::EKind::Signed: return std::to_wstring(arg.AsSigned());
    }
    return {};
}

void Pad(std::wstring& out, const Directive& d, std::wstring_view body, wchar_t chPad)
{
    const size_t nWidth = d.iWidth > 0 ? static_cast<size_t>(d.iWidth) : 0;
    const size_t nFill = body.size() < nWidth ? nWidth - body.size() : 0;
    if (d.bLeft) {
        out.append(body);
        out.append(nFill, L' ');
    } else {
        out.append(nFill, chPad);
        out.append(body);
    }
}

// Numbers go through the C library with a narrow directive rebuilt from the parsed one.
std::string NarrowDirective(const Directive& d, const char* pszLength, char chConversion)
{
    std::string directive = "%";
    if (d.bLeft) directive += '-';
    if (d.bPlus) directive += '+';
    if (d.bSpace) directive += ' ';
    if (d.bZero) directive += '0';
    if (d.bAlt) directive += '#';
    if (d.iWidth >= 0) directive += std::to_string(d.iWidth);
    if (d.iPrecision >= 0) directive += '.' + std::to_string(d.iPrecision);
    directive += pszLength;
    directive += chConversion;
    return directive;
}

template <class T>
void AppendNumber(std::wstring& out, const std::string& directive, T value)
{
    char szBuffer[512];
    int n = std::snprintf(szBuffer, sizeof szBuffer, directive.c_str(), value);
    if (n < 0)
        return;
    if (static_cast<size_t>(n) < sizeof szBuffer) {
        out.append(szBuffer, szBuffer + n);
        return;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), directive.c_str(), value);
    out.append(big.begin(), big.begin() + n);
}

// The shortest or the given-precision digits of a finite value, "." as decimal point in every
// locale: std::to_chars never looks at one.
std::string ToChars(double dValue, std::chars_format format, int iPrecision = -1)
{
    char sz[s_iMaxWidth + 400];
    const std::to_chars_result result = iPrecision < 0 ? std::to_chars(sz, sz + sizeof sz, dValue, format)
                                                       : std::to_chars(sz, sz + sizeof sz, dValue, format, iPrecision);
    return std::string(sz, result.ec == std::errc() ? result.ptr : sz);
}

// Mantissa and exponent of a scientific text ("1.5e+06" -> "1.5", 6).
int SplitExponent(std::string& strDigits)
{
    const size_t nExp = strDigits.find('e');
    int iExponent = 0;
    if (nExp != std::string::npos) {
        const char* pFirst = strDigits.data() + nExp + 1;
        if (*pFirst == '+')
            ++pFirst;
        std::from_chars(pFirst, strDigits.data() + strDigits.size(), iExponent);
        strDigits.resize(nExp);
    }
    return iExponent;
}

// The exponent as the Windows C runtime writes it: sign and at least three digits ("e+006").
std::string ExponentText(int iExponent)
{
    std::string str = iExponent < 0 ? "e-" : "e+";
    const std::string strDigits = std::to_string(iExponent < 0 ? -iExponent : iExponent);
    str.append(strDigits.size() < 3 ? 3 - strDigits.size() : 0, '0');
    return str + strDigits;
}

// "%f" as the Windows C runtime the job files were made with writes it: the value is taken to 17
// significant digits (later digits print as zeros) and rounded half away from zero, so "%.0f" of 2.5
// is "3" and "%.2f" of 0.125 is "0.13" where the C library here would round to even.
std::string FixedBody(const Directive& d, double dMagnitude)
{
    const int iPrecision = d.iPrecision >= 0 ? d.iPrecision : 6;
    std::string strSci = ToChars(dMagnitude, std::chars_format::scientific, 16);
    int iExponent = SplitExponent(strSci);
    std::string digits;
    for (char ch : strSci)
        if (ch >= '0' && ch <= '9')
            digits += ch;
    // Digits before the point: iExponent + 1. Keep those and iPrecision after the point.
    const long long nKeep = static_cast<long long>(iExponent) + 1 + iPrecision;
    if (nKeep < 0) {
        digits.clear();
    } else if (nKeep < static_cast<long long>(digits.size())) {
        const bool bUp = digits[static_cast<size_t>(nKeep)] >= '5';
        digits.resize(static_cast<size_t>(nKeep));
        if (bUp) {
            long long i = nKeep - 1;
            for (; i >= 0; --i) {
                if (digits[static_cast<size_t>(i)] == '9') {
                    digits[static_cast<size_t>(i)] = '0';
                } else {
                    ++digits[static_cast<size_t>(i)];
                    break;
                }
            }
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++iExponent;
            }
        }
    }
    // Lay the digits out around the point.
    std::string body;
    const long long nIntegral = static_cast<long long>(iExponent) + 1;
    for (long long i = 0; i < nIntegral; ++i)
        body += i < static_cast<long long>(digits.size()) ? digits[static_cast<size_t>(i)] : '0';
    if (body.empty())
        body = "0";
    if (iPrecision > 0 || d.bAlt)
        body += '.';
    for (long long i = 0; i < iPrecision; ++i) {
        const long long iDigit = nIntegral + i;
        body += iDigit >= 0 && iDigit < static_cast<long long>(digits.size()) ? digits[static_cast<size_t>(iDigit)] : '0';
    }
    return body;
}

// "%e": a mantissa of precision digits after the point and a three-digit exponent ("1.5e+006").
std::string ScientificBody(const Directive& d, double dMagnitude, int iPrecision)
{
    std::string body = ToChars(dMagnitude, std::chars_format::scientific, iPrecision);
    const int iExponent = SplitExponent(body);
    if (iPrecision == 0 && d.bAlt)
        body += '.';
    return body + ExponentText(iExponent);
}

// "%g": the shorter of %e and %f for the precision, trailing zeros dropped unless '#' keeps them.
std::string GeneralBody(const Directive& d, double dMagnitude)
{
    const int iPrecision = d.iPrecision < 0 ? 6 : std::max(d.iPrecision, 1);
    std::string strSci = ToChars(dMagnitude, std::chars_format::scientific, iPrecision - 1);
    const int iExponent = SplitExponent(strSci);
    std::string body;
    std::string strExponent;
    if (iExponent >= -4 && iExponent < iPrecision) {
        body = ToChars(dMagnitude, std::chars_format::fixed, iPrecision - 1 - iExponent);
    } else {
        body = strSci;
        strExponent = ExponentText(iExponent);
    }
    if (d.bAlt) {
        if (body.find('.') == std::string::npos)
            body += '.';
    } else if (body.find('.') != std::string::npos) {
        body.erase(body.find_last_not_of('0') + 1);
        if (body.back() == '.')
            body.pop_back();
    }
    return body + strExponent;
}

// Sign, padding and case around the text of a double's magnitude; the zero flag pads after the sign
// (and after "0x"), and never pads "inf" or "nan".
void AppendFloat(std::wstring& out, const Directive& d, double dValue)
{
    const bool bUpper = d.chConversion == L'E' || d.chConversion == L'G' || d.chConversion == L'A' || d.chConversion == L'F';
    const double dMagnitude = std::fabs(dValue);
    std::string prefix = std::signbit(dValue) ? "-" : d.bPlus ? "+" : d.bSpace ? " " : "";
    std::string body;
    const bool bFinite = std::isfinite(dValue);
    if (!bFinite) {
        body = std::isnan(dValue) ? "nan" : "inf";
    } else {
        switch (d.chConversion) {
        case L'f':
        case L'F': body = FixedBody(d, dMagnitude); break;
        case L'e':
        case L'E': body = ScientificBody(d, dMagnitude, d.iPrecision >= 0 ? d.iPrecision : 6); break;
        case L'a':
        case L'A':
            prefix += "0x";
            body = d.iPrecision >= 0 ? ToChars(dMagnitude, std::chars_format::hex, d.iPrecision)
                                     : ToChars(dMagnitude, std::chars_format::hex);
            break;
        default: body = GeneralBody(d, dMagnitude); break;
        }
    }
    std::string text = prefix + body;
    if (bUpper)
        std::transform(text.begin(), text.end(), text.begin(), [](char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; });
    const size_t nWidth = d.iWidth > 0 ? static_cast<size_t>(d.iWidth) : 0;
    const size_t nFill = text.size() < nWidth ? nWidth - text.size() : 0;
    if (d.bLeft)
        text.append(nFill, ' ');
    else if (d.bZero && bFinite)
        text.insert(prefix.size(), nFill, '0');
    else
        text.insert(0, nFill, ' ');
    out.append(text.begin(), text.end());
}
} // namespace

std::wstring FormatWide(std::wstring_view format, std::span<const FormatArg> args)
{
    std::wstring out;
    out.reserve(format.size() + 16 * args.size());
    size_t nextArg = 0;
    auto takeArg = [&]() -> const FormatArg* { return nextArg < args.size() ? &args[nextArg++] : nullptr; };

    size_t i = 0;
    while (i < format.size()) {
        const wchar_t ch = format[i];
        if (ch != L'%') {
            out += ch;
            ++i;
            continue;
        }
        const size_t start = i++;
        if (i < format.size() && format[i] == L'%') {
            out += L'%';
            ++i;
            continue;
        }
        Directive d;
        for (; i < format.size(); ++i) {
            const wchar_t f = format[i];
            if (f == L'-') d.bLeft = true;
            else if (f == L'+') d.bPlus = true;
            else if (f == L' ') d.bSpace = true;
            else if (f == L'0') d.bZero = true;
            else if (f == L'#') d.bAlt = true;
            else break;
        }
        if (i < format.size() && format[i] == L'*') {
            const FormatArg* p = takeArg();
            const long long llWidth = p ? p->AsSigned() : 0;
            if (llWidth < 0)
                d.bLeft = true;
            d.iWidth = static_cast<int>(std::min<unsigned long long>(llWidth < 0 ? 0ULL - static_cast<unsigned long long>(llWidth)
                                                                                 : static_cast<unsigned long long>(llWidth),
                                                                     s_iMaxWidth));
            ++i;
        } else {
            while (i < format.size() && format[i] >= L'0' && format[i] <= L'9') {
                d.iWidth = std::min((d.iWidth < 0 ? 0 : d.iWidth) * 10 + (format[i] - L'0'), s_iMaxWidth);
                ++i;
            }
        }
        if (i < format.size() && format[i] == L'.') {
            ++i;
            d.iPrecision = 0;
            if (i < format.size() && format[i] == L'*') {
                const FormatArg* p = takeArg();
                const long long llPrecision = p ? p->AsSigned() : 0;
                d.iPrecision = llPrecision < 0 ? -1 : static_cast<int>(std::min<long long>(llPrecision, s_iMaxWidth));
                ++i;
            } else {
                while (i < format.size() && format[i] >= L'0' && format[i] <= L'9') {
                    d.iPrecision = std::min(d.iPrecision * 10 + (format[i] - L'0'), s_iMaxWidth);
                    ++i;
                }
            }
        }
        // Size prefixes carry no meaning here: every argument arrives with its own type.
        bool bNarrowPrefix = false, bWidePrefix = false;
        while (i < format.size()) {
            const wchar_t f = format[i];
            if (f == L'h') { bNarrowPrefix = true; ++i; }
            else if (f == L'l' || f == L'w') { bWidePrefix = true; ++i; }
            else if (f == L'L' || f == L'z' || f == L'j' || f == L't' || f == L'q') ++i;
            else if (f == L'I') {
                if (format.substr(i, 3) == L"I64" || format.substr(i, 3) == L"I32") i += 3;
                else ++i;
            } else break;
        }
        if (i >= format.size()) {
            out.append(format.substr(start));
            break;
        }
        d.chConversion = format[i++];
        const FormatArg* pArg = nullptr;
        switch (d.chConversion) {
        case L'd':
        case L'i':
            pArg = takeArg();
            AppendNumber(out, NarrowDirective(d, "ll", 'd'), pArg ? pArg->AsSigned() : 0LL);
            break;
        case L'u':
        case L'x':
        case L'X':
        case L'o':
            pArg = takeArg();
            AppendNumber(out, NarrowDirective(d, "ll", static_cast<char>(d.chConversion)), pArg ? pArg->AsUnsigned() : 0ULL);
            break;
        case L'f':
        case L'F':
        case L'e':
        case L'E':
        case L'g':
        case L'G':
        case L'a':
        case L'A':
            pArg = takeArg();
            AppendFloat(out, d, pArg ? pArg->AsDouble() : 0.0);
            break;
        case L'c':
        case L'C': {
            pArg = takeArg();
            wchar_t c = L'\0';
            if (pArg) {
                if (pArg->Kind() == FormatArg::EKind::WideText) c = pArg->AsWide().empty() ? L'\0' : pArg->AsWide()[0];
                else c = static_cast<wchar_t>(pArg->AsSigned());
            }
            if (d.chConversion == L'C' || bNarrowPrefix) {
                // A narrow character is taken in the system code page.
                const char nc = static_cast<char>(c);
                c = FromSystemCodePage(std::string_view(&nc, 1))[0];
            }
            Pad(out, d, std::wstring_view(&c, 1), d.bZero ? L'0' : L' ');
            break;
        }
        case L's':
        case L'S': {
            (void)bWidePrefix;
            pArg = takeArg();
            std::wstring text = pArg ? ArgumentAsText(*pArg) : std::wstring();
            std::wstring_view body(text);
            if (d.iPrecision >= 0 && body.size() > static_cast<size_t>(d.iPrecision))
                body = body.substr(0, static_cast<size_t>(d.iPrecision));
            Pad(out, d, body, d.bZero ? L'0' : L' ');
            break;
        }
        case L'p':
            pArg = takeArg();
            AppendNumber(out, "%016llX", pArg ? pArg->AsUnsigned() : 0ULL);
            break;
        case L'n':
            takeArg();
            break;
        default:
            // Not a directive we know: keep it visible rather than guess.
            out.append(format.substr(start, i - start));
            break;
        }
    }
    return out;
}
