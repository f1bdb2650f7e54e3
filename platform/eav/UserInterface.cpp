/*
 * Holds the process-wide pointer to the installed interface, with the terminal as fallback, and
 * works out which buttons a box offers and which one an unattended run takes.
 */
#include "eav/UserInterface.h"

#include "eav/TerminalUserInterface.h"

namespace {

IUserInterface* s_pInstalled = nullptr;

} // namespace

IUserInterface& GetUserInterface()
{
    if (s_pInstalled)
        return *s_pInstalled;
    return CTerminalUserInterface::GetObjectW();
}

IUserInterface* SetUserInterface(IUserInterface* pInterface)
{
    IUserInterface* pPrevious = s_pInstalled;
    s_pInstalled = pInterface;
    return pPrevious;
}

int ButtonsOfType(unsigned nType, int aButtons[3])
{
    switch (nType & MB_TYPEMASK) {
    case MB_OKCANCEL: aButtons[0] = IDOK; aButtons[1] = IDCANCEL; return 2;
    case MB_ABORTRETRYIGNORE: aButtons[0] = IDABORT; aButtons[1] = IDRETRY; aButtons[2] = IDIGNORE; return 3;
    case MB_YESNOCANCEL: aButtons[0] = IDYES; aButtons[1] = IDNO; aButtons[2] = IDCANCEL; return 3;
    case MB_YESNO: aButtons[0] = IDYES; aButtons[1] = IDNO; return 2;
    case MB_RETRYCANCEL: aButtons[0] = IDRETRY; aButtons[1] = IDCANCEL; return 2;
    default: aButtons[0] = IDOK; return 1;
    }
}

int UnattendedAnswer(unsigned nType)
{
    int aButtons[3] = {};
    const int nButtons = ButtonsOfType(nType, aButtons);
    // Gives the zero-based index of the default button: MB_DEFBUTTON2 is 0x100 and gives 1, which
    // is IDNO for MB_YESNO. MB_DEFBUTTON1 is 0 and looks the same as no flag, so it leads to the
    // cautious answer, as does an index beyond the offered buttons.
    const int iDefault = static_cast<int>((nType & MB_DEFMASK) >> 8);
    if (iDefault > 0 && iDefault < nButtons)
        return aButtons[iDefault];
    // Nobody is there to decide: take the answer that changes the least.
    for (int iCautious : {IDCANCEL, IDNO, IDABORT})
        for (int i = 0; i < nButtons; ++i)
            if (aButtons[i] == iCautious)
                return iCautious;
    return aButtons[0];
}
