#pragma once

// The framework's message and question boxes. They all go through the installed user interface
// (eav/UserInterface.h), so a test can see and answer them.

#include "eav/UserInterface.h"

// Shows strText with the buttons and icon of nType. Returns the ID of the chosen button (IDOK for a
// plain message; IDYES, IDNO or IDCANCEL for MB_YESNOCANCEL). pParentWnd and bReserved are accepted
// for the callers' sake; a terminal has no parent window.
int DbiMessageBox(const CString& strText, unsigned nType = MB_OK, void* pParentWnd = nullptr, bool bReserved = false);

// Asks a yes/no question (question icon); true for yes. bReserved as above.
bool DbiQuestionBox(const CString& strText, bool bReserved = false);

// The same question with a warning icon, for questions after a fault; true for yes.
bool DbiYesNoQuestionBox(const CString& strText, bool bReserved = false);

// Shows strText as an information message (icon MB_ICONINFORMATION). bReserved and pParentWnd as above.
void DbiInfoBox(const CString& strText, bool bReserved = false, void* pParentWnd = nullptr);
