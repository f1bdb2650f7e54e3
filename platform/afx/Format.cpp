#include "afx/Format.h"

#include "afx/CodePage.h"
#include "afx/String.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

FormatArg::FormatArg(const CString& str) : m_eKind(EKind::WideText), m_wstr(str.GetString(), str.GetLength()) {}

long long FormatArg::AsSigned() const
{
    switch (m_eKind) {
    case EKind::Signed: return m_llValue;
    case EKind::Unsigned: return static_cast<long long>(m_ullValue);
    case EKind::Double: return static_cast<long long>(m_dValue);
    default: return 0;
    }
}

unsigned long long FormatArg::AsUnsigned() const
{
    switch (m_eKind) {
    case EKind::Signed: return static_cast<unsigned long long>(m_llValue);
    case EKind::Unsigned: return m_ullValue;
    case EKind::Double: return static_cast<unsigned long long>(static_cast<long long>(m_dValue));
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

struct Directive
{
    bool bLeft = false, bPlus = false, bSpace = false, bZero = false, bAlt = false;
    int iWidth = -1;
    int iPrecision = -1;
    wchar_t chConversion = 0;
};

// The text of an argument when a directive asks for a string but got something else.
std::wstring ArgumentAsText(const FormatArg& arg)
{
    switch (arg.Kind()) {
    case FormatArg::EKind::WideText: return std::wstring(arg.AsWide());
    case FormatArg::EKind::NarrowText: return FromSystemCodePage(arg.AsNarrow());
    case FormatArg::EKind::Double: {
        char sz[64];
        std::snprintf(sz, sizeof sz, "%g", arg.AsDouble());
        return std::wstring(sz, sz + std::char_traits<char>::length(sz));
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

// "%f" as the Windows C runtime the job files were made with writes it: the value is taken to 17
// significant digits (later digits print as zeros) and rounded half away from zero, so "%.0f" of 2.5
// is "3" and "%.2f" of 0.125 is "0.13" where the C library here would round to even.
void AppendFixed(std::wstring& out, const Directive& d, double dValue)
{
    if (!std::isfinite(dValue)) {
        AppendNumber(out, NarrowDirective(d, "", 'f'), dValue);
        return;
    }
    const int iPrecision = d.iPrecision >= 0 ? d.iPrecision : 6;
    const bool bNegative = std::signbit(dValue);
    char szSci[64];
    std::snprintf(szSci, sizeof szSci, "%.16e", std::fabs(dValue));
    std::string digits;
    const char* p = szSci;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    int iExponent = *p == 'e' ? std::atoi(p + 1) : 0;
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
    std::string integral, fraction;
    const long long nIntegral = static_cast<long long>(iExponent) + 1;
    for (long long i = 0; i < nIntegral; ++i)
        integral += i < static_cast<long long>(digits.size()) ? digits[static_cast<size_t>(i)] : '0';
    if (integral.empty())
        integral = "0";
    for (long long i = 0; i < iPrecision; ++i) {
        const long long iDigit = nIntegral + i;
        fraction += iDigit >= 0 && iDigit < static_cast<long long>(digits.size()) ? digits[static_cast<size_t>(iDigit)] : '0';
    }
    std::string sign = bNegative ? "-" : d.bPlus ? "+" : d.bSpace ? " " : "";
    std::string body = integral;
    if (iPrecision > 0 || d.bAlt)
        body += '.';
    body += fraction;
    const size_t nWidth = d.iWidth > 0 ? static_cast<size_t>(d.iWidth) : 0;
    const size_t nLength = sign.size() + body.size();
    const size_t nFill = nLength < nWidth ? nWidth - nLength : 0;
    std::string result;
    if (d.bLeft)
        result = sign + body + std::string(nFill, ' ');
    else if (d.bZero)
        result = sign + std::string(nFill, '0') + body;
    else
        result = std::string(nFill, ' ') + sign + body;
    out.append(result.begin(), result.end());
}


// "%e" and "%g" as the Windows C runtime writes them: the exponent has at least three digits
// ("1.5e+006", where the C library here writes "1.5e+06"); width and padding apply to that text.
void AppendScientific(std::wstring& out, const Directive& d, double dValue)
{
    Directive bare = d;
    bare.bLeft = bare.bZero = false;
    bare.iWidth = -1;
    std::wstring body;
    AppendNumber(body, NarrowDirective(bare, "", static_cast<char>(d.chConversion)), dValue);
    const size_t nExp = body.find_first_of(L"eE");
    if (std::isfinite(dValue) && nExp != std::wstring::npos && nExp + 1 < body.size()) {
        const size_t nDigits = body.size() - (nExp + 2);
        if (nDigits < 3)
            body.insert(nExp + 2, 3 - nDigits, L'0');
    }
    const size_t nWidth = d.iWidth > 0 ? static_cast<size_t>(d.iWidth) : 0;
    const size_t nFill = body.size() < nWidth ? nWidth - body.size() : 0;
    if (d.bLeft) {
        out += body;
        out.append(nFill, L' ');
    } else if (d.bZero && std::isfinite(dValue)) {
        const size_t nSign = !body.empty() && (body[0] == L'-' || body[0] == L'+' || body[0] == L' ') ? 1 : 0;
        out.append(body, 0, nSign);
        out.append(nFill, L'0');
        out.append(body, nSign, std::wstring::npos);
    } else {
        out.append(nFill, L' ');
        out += body;
    }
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
            d.iWidth = p ? static_cast<int>(p->AsSigned()) : 0;
            if (d.iWidth < 0) {
                d.bLeft = true;
                d.iWidth = -d.iWidth;
            }
            ++i;
        } else {
            while (i < format.size() && format[i] >= L'0' && format[i] <= L'9') {
                d.iWidth = (d.iWidth < 0 ? 0 : d.iWidth) * 10 + (format[i] - L'0');
                ++i;
            }
        }
        if (i < format.size() && format[i] == L'.') {
            ++i;
            d.iPrecision = 0;
            if (i < format.size() && format[i] == L'*') {
                const FormatArg* p = takeArg();
                d.iPrecision = p ? static_cast<int>(p->AsSigned()) : 0;
                if (d.iPrecision < 0) d.iPrecision = -1;
                ++i;
            } else {
                while (i < format.size() && format[i] >= L'0' && format[i] <= L'9') {
                    d.iPrecision = d.iPrecision * 10 + (format[i] - L'0');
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
            pArg = takeArg();
            AppendFixed(out, d, pArg ? pArg->AsDouble() : 0.0);
            break;
        case L'e':
        case L'E':
        case L'g':
        case L'G':
            pArg = takeArg();
            AppendScientific(out, d, pArg ? pArg->AsDouble() : 0.0);
            break;
        case L'a':
        case L'A':
            pArg = takeArg();
            AppendNumber(out, NarrowDirective(d, "", static_cast<char>(d.chConversion)), pArg ? pArg->AsDouble() : 0.0);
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
