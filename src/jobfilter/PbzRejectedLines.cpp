#include "jobfilter/PbzRejectedLines.h"

#include "eav/MessageBox.h"
#include "eav/Texts.h"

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
        strMessage.AppendFormat(L"\n%ld: \"%s\"", lLine, strLine.GetString());
    }
    return strMessage;
}

void CPbzRejectedLines::Report() const
{
    if (!IsEmpty())
        DbiMessageBox(GetMessage(), MB_ICONINFORMATION, nullptr, false);
}
