/*
 * Gathers located messages while a project is read and joins them into one exception at the end.
 */
#include "host/ProjectFaults.h"

static const wchar_t* const s_pszSource = L".\\ProjectFaults.cpp";

void CProjectFaults::Add(const CString& strBar, const CEavException& e)
{
    // The count rises for dropped faults too, so Throw can tell how many are left: 130 faults give
    // 100 lines and "and 30 more".
    if (m_nCount++ >= s_nTold)
        return;
    // The located message "<file>: <path>: <what>" takes the bar before its path.
    const CString strPrefix = m_strFile + L": ";
    // Throw puts the file name in front once, so it is cut from each line here.
    CString strLine = e.GetText();
    if (strLine.Left(strPrefix.GetLength()) == strPrefix)
        strLine = strLine.Mid(strPrefix.GetLength());
    m_vctLines.push_back(strBar.IsEmpty() ? strLine : strBar + L" at " + strLine);
}

void CProjectFaults::Throw() const
{
    if (m_nCount == 1)
        throw CEavException(m_strFile + L": " + m_vctLines.front(), s_pszSource, __LINE__);
    CString strText = CEavException::FormatText(L"%s: %zu faults; nothing of the project is used:", m_strFile.GetString(), m_nCount);
    for (const CString& strLine : m_vctLines)
        strText += L"\n" + strLine;
    if (m_nCount > m_vctLines.size())
        strText += CEavException::FormatText(L"\nand %zu more faults", m_nCount - m_vctLines.size());
    throw CEavException(strText, s_pszSource, __LINE__);
}
