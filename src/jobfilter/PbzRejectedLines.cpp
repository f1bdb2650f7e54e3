#include "jobfilter/PbzRejectedLines.h"

#include "afx/StdioFile.h"
#include "afx/String.h"
#include "eav/EavException.h"
#include "eav/MessageBox.h"
#include "eav/Texts.h"

#include <string>

namespace {

// A line as a message shows it: whole, or its start and its length when it is long; its control
// characters and bidirectional marks escaped, so that a name it holds can neither run on the terminal nor
// start a line of its own.
CString ShownLine(const CString& strLine, unsigned long long nLength)
{
    if (nLength <= static_cast<unsigned long long>(CPbzRejectedLines::s_nShownLength))
        return L"\"" + EscapeControlTextKeepingBackslashes(strLine) + L"\"";
    return L"\"" + EscapeControlTextKeepingBackslashes(strLine.Left(CPbzRejectedLines::s_nShownLength)) + L"...\" (" +
           CString(std::to_wstring(nLength)) + L" characters)";
}

} // namespace

void CPbzRejectedLines::BoundLines(CStdioFile& file)
{
    file.SetMaxLineLength(s_nMaxLineLength);
}

bool CPbzRejectedLines::ReadLine(CStdioFile& file, CString& strLine)
{
    if (!file.ReadString(strLine))
        return false;
    ++m_lLinesRead;
    if (file.GetLineLength() > s_nMaxLineLength) {
        const unsigned long long nLength = file.GetLineLength();
        throw CEavException(CEavException::FormatText(
            L"%s, line %ld: a line of %llu characters is no line of a job file (they hold at most %llu): ",
            file.GetFilePath(), m_lLinesRead, nLength, static_cast<unsigned long long>(s_nMaxLineLength)) +
            L"\"" + EscapeControlTextKeepingBackslashes(strLine.Left(s_nShownLength)) + L"...\"");
    }
    return true;
}

CString CPbzRejectedLines::GetMessage() const
{
    CString strMessage;
    strMessage.Format(L"%s (%ld):", DbiGetText(30673).GetString(), GetCount());
    long nListed = 0;
    for (const auto& [lLine, strLine] : m_vctLines) {
        if (nListed++ == s_nListed) {
            strMessage += L"\n...";
            break;
        }
        strMessage += L"\n" + CString(std::to_wstring(lLine)) + L": " +
                      ShownLine(strLine, static_cast<unsigned long long>(strLine.GetLength()));
    }
    return strMessage;
}

void CPbzRejectedLines::Report() const
{
    if (!IsEmpty())
        DbiMessageBox(GetMessage(), MB_ICONINFORMATION, nullptr, false);
}
