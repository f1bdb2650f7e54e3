#include "afx/QuotedText.h"

#include <string>
#include <string_view>

CString QuotedText(const CString& strText, std::size_t nMaxChars)
{
    const std::wstring& str = strText.Str();
    if (str.size() <= nMaxChars)
        return L"\"" + EscapeControlTextKeepingBackslashes(strText) + L"\"";
    return L"\"" + EscapeControlTextKeepingBackslashes(CString(std::wstring_view(str).substr(0, nMaxChars))) + L"...\" (and " +
           CString(std::to_wstring(str.size() - nMaxChars)) + L" more characters)";
}
