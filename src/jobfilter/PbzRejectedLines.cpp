#include "jobfilter/PbzRejectedLines.h"

#include "afx/StdioFile.h"
#include "eav/EavException.h"
#include "eav/MessageBox.h"
#include "eav/Texts.h"

namespace {

// A line as a message shows it: whole, or its start and its length when it is long.
CString ShownLine(const CString& strLine, unsigned long long nLength)
{
    if (nLength <= static_cast<unsigned long long>(CPbzRejectedLines::s_nShownLength))
        return L"\"" + strLine + L"\"";
    return CEavException::FormatText(L"\"%s...\" (%llu characters)", strLine.Left(CPbzRejectedLines::s_nShownLength), nLength);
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
            L"%s, line %ld: a line of %llu characters is no line of a job file (they hold at most %llu): \"%s...\"",
            file.GetFilePath(), m_lLinesRead, nLength, static_cast<unsigned long long>(s_nMaxLineLength),
            strLine.Left(s_nShownLength)));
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
        strMessage.AppendFormat(L"\n%ld: %s", lLine, ShownLine(strLine, static_cast<unsigned long long>(strLine.GetLength())).GetString());
    }
    return strMessage;
}

void CPbzRejectedLines::Report() const
{
    if (!IsEmpty())
        DbiMessageBox(GetMessage(), MB_ICONINFORMATION, nullptr, false);
}
