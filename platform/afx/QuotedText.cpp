/*
 * Makes text fit to print, and composes text for comparison. The quoted and the bare form share
 * one helper and differ only in the quote mark, while the terminal form escapes piece by piece to
 * keep its line feeds.
 */
#include "afx/QuotedText.h"

#include <utf8proc.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

CString Bounded(const CString& strText, std::size_t nMaxChars, const wchar_t* pszQuote)
{
    const std::wstring& str = strText.Str();
    // The limit counts wide characters before escaping, so the shown text may be longer: 81
    // against 80 shows 80 and counts 1 more.
    if (str.size() <= nMaxChars)
        return pszQuote + EscapeControlTextKeepingBackslashes(strText) + pszQuote;
    return pszQuote + EscapeControlTextKeepingBackslashes(CString(std::wstring_view(str).substr(0, nMaxChars))) + L"..." +
           pszQuote + L" (and " + CString(std::to_wstring(str.size() - nMaxChars)) + L" more characters)";
}

} // namespace

CString QuotedText(const CString& strText, std::size_t nMaxChars) { return Bounded(strText, nMaxChars, L"\""); }

CString BoundedText(const CString& strText, std::size_t nMaxChars) { return Bounded(strText, nMaxChars, L""); }

std::string TerminalText(std::string_view strUtf8)
{
    std::string strShown;
    strShown.reserve(strUtf8.size());
    // A text ending in a line feed leaves an empty last piece, so that line feed is kept; an empty
    // text returns in the first pass.
    for (size_t nFrom = 0;;) {
        const size_t nEnd = strUtf8.find('\n', nFrom);
        strShown += EscapeControlTextKeepingBackslashes(strUtf8.substr(nFrom, nEnd == std::string_view::npos ? std::string_view::npos : nEnd - nFrom));
        if (nEnd == std::string_view::npos)
            return strShown;
        strShown += '\n';
        nFrom = nEnd + 1;
    }
}

std::string TerminalText(const CString& strText) { return TerminalText(std::string_view(strText.ToUtf8())); }

std::string ComposedText(std::string_view strUtf8)
{
    utf8proc_uint8_t* pComposed = nullptr;
    const utf8proc_ssize_t nComposed = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(strUtf8.data()),
                                                    static_cast<utf8proc_ssize_t>(strUtf8.size()), &pComposed,
                                                    static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    if (nComposed < 0)
        return std::string(strUtf8); // no UTF-8 (or a NUL within): compared byte for byte
    std::string strComposed(reinterpret_cast<const char*>(pComposed), static_cast<size_t>(nComposed));
    // utf8proc allocates the result with malloc and leaves it to the caller, so it is freed only
    // after the copy.
    std::free(pComposed);
    return strComposed;
}
