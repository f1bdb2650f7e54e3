/*
 * Passes each box on to the installed user interface and turns its answer into the caller's return
 * value.
 */
#include "eav/MessageBox.h"

int DbiMessageBox(const CString& strText, unsigned nType, void* /*pParentWnd*/, bool /*bReserved*/)
{
    // Only the button bits are compared, so MB_OK with an icon also lands here and gives IDOK
    // without asking.
    if ((nType & MB_TYPEMASK) == MB_OK) {
        GetUserInterface().ShowMessage(strText, nType);
        return IDOK;
    }
    return GetUserInterface().Ask(strText, nType);
}

bool DbiQuestionBox(const CString& strText, bool /*bReserved*/)
{
    return GetUserInterface().Ask(strText, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool DbiYesNoQuestionBox(const CString& strText, bool /*bReserved*/)
{
    return GetUserInterface().Ask(strText, MB_YESNO | MB_ICONWARNING) == IDYES;
}

void DbiInfoBox(const CString& strText, bool /*bReserved*/, void* /*pParentWnd*/)
{
    GetUserInterface().ShowMessage(strText, MB_ICONINFORMATION);
}
