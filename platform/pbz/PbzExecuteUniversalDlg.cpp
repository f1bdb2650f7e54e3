#include "pbz/PbzExecuteUniversalDlg.h"

#include "eav/UserInterface.h"

#include <charconv>
#include <cmath>
#include <string>

int CPbzExecuteUniversalDlg::DoModal()
{
    return GetUserInterface().EnterValue(m_strPrompt, m_strValue) ? IDOK : IDCANCEL;
}

bool CPbzExecuteUniversalDlg::GetDoubleValue(double& dValue) const
{
    // The whole text must be the number (blanks around it allowed), so that "12 mm" or "1,5" is not
    // read as something the user did not type.
    CString strText = m_strValue;
    strText.Trim();
    if (strText.IsEmpty())
        return false;
    // "." is the decimal point whatever the process's locale.
    std::string strNarrow;
    for (const wchar_t* p = strText.GetString(); *p; ++p) {
        if (*p > 0x7F)
            return false;
        strNarrow += static_cast<char>(*p);
    }
    const char* pszBegin = strNarrow.data();
    const char* pszEnd = pszBegin + strNarrow.size();
    if (*pszBegin == '+')
        ++pszBegin;
    double d = 0.0;
    const auto result = std::from_chars(pszBegin, pszEnd, d);
    if (result.ec != std::errc() || result.ptr != pszEnd || !std::isfinite(d))
        return false;
    dValue = d;
    return true;
}
