#include "afx/CodePage.h"

#include <array>

namespace {

// Windows-1252 bytes 0x80..0x9F; the rest of the code page equals Latin-1. Undefined bytes map to
// themselves (as the Windows conversion functions do).
constexpr std::array<char16_t, 32> s_aHighControl = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char ToCp1252(wchar_t ch)
{
    const auto code = static_cast<unsigned long>(ch);
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return static_cast<char>(code);
    // A byte that another tool wrote (a Latin-1 0xE4) is the byte the text holds: where the code page
    // gives it a character ("ä"), the file holds that byte; one of the five bytes it leaves undefined is a
    // "?" as any character it lacks.
    if (IsKeptByte(ch)) {
        const unsigned char byte = KeptByteValue(ch);
        return byte >= 0xA0 || s_aHighControl[byte - 0x80] != byte ? static_cast<char>(byte) : '?';
    }
    for (size_t i = 0; i < s_aHighControl.size(); ++i)
        if (s_aHighControl[i] == code)
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

// One character is one byte both ways, so the result is sized once and filled by index (job files of
// many megabytes pass through here).
std::string ToSystemCodePage(std::wstring_view text)
{
    std::string out(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i)
        out[i] = ToCp1252(text[i]);
    return out;
}

char ToSystemCodePage(wchar_t ch) { return ToCp1252(ch); }

std::wstring FromSystemCodePage(std::string_view text)
{
    std::wstring out(text.size(), L'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        out[i] = (byte >= 0x80 && byte < 0xA0) ? static_cast<wchar_t>(s_aHighControl[byte - 0x80]) : static_cast<wchar_t>(byte);
    }
    return out;
}

std::string ToUtf8(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        auto cp = static_cast<unsigned long>(wc);
        if (IsKeptByte(wc)) {
            out += static_cast<char>(KeptByteValue(wc));
            continue;
        }
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            cp = 0xFFFD;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

namespace {

// Appends the wide text of UTF-8 bytes; a byte that begins no well-formed sequence (a stray byte, a cut,
// overlong or surrogate sequence, a code point beyond Unicode) becomes fnInvalid(byte) and the next byte
// is read afresh.
template <class TInvalid>
void AppendDecoded(std::string_view text, std::wstring& out, TInvalid fnInvalid)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80) {
            out += static_cast<wchar_t>(b0);
            ++i;
            continue;
        }
        const size_t nLength = b0 >= 0xC2 && b0 <= 0xDF ? 2 : b0 >= 0xE0 && b0 <= 0xEF ? 3 : b0 >= 0xF0 && b0 <= 0xF4 ? 4 : 0;
        bool bValid = nLength > 0 && i + nLength <= text.size();
        unsigned long cp = nLength == 2 ? b0 & 0x1Fu : nLength == 3 ? b0 & 0x0Fu : b0 & 0x07u;
        for (size_t k = 1; bValid && k < nLength; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            bValid = (b & 0xC0) == 0x80;
            cp = (cp << 6) | (b & 0x3Fu);
        }
        bValid = bValid && !(nLength == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) &&
                 !(nLength == 4 && (cp < 0x10000 || cp > 0x10FFFF));
        if (!bValid) {
            out += fnInvalid(b0);
            ++i;
            continue;
        }
        out += static_cast<wchar_t>(cp);
        i += nLength;
    }
}

} // namespace

std::wstring FromUtf8(std::string_view text)
{
    std::wstring out;
    out.reserve(text.size());
    AppendFromUtf8(text, out);
    return out;
}

void AppendFromUtf8(std::string_view text, std::wstring& out)
{
    // No reserve here: a buffer that grows by many small texts must keep its amortised growth.
    AppendDecoded(text, out, [](unsigned char) { return L'\xFFFD'; });
}

std::wstring FromUtf8KeepingBytes(std::string_view text)
{
    std::wstring out;
    out.reserve(text.size());
    AppendFromUtf8KeepingBytes(text, out);
    return out;
}

void AppendFromUtf8KeepingBytes(std::string_view text, std::wstring& out)
{
    AppendDecoded(text, out, [](unsigned char b) { return KeptByte(b); });
}
