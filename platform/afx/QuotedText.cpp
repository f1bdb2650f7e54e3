#include "afx/QuotedText.h"

#include <string>
#include <string_view>

namespace {

CString Bounded(const CString& strText, std::size_t nMaxChars, const wchar_t* pszQuote)
{
    const std::wstring& str = strText.Str();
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
