#pragma once

// The message service the machining add-ins use: one process-wide object, reached by GetObjectW().
// Messages and questions go through the installed user interface.

#include "afx/String.h"
#include "eav/UserInterface.h"

class CEavPbzMessageHandling
{
public:
    static CEavPbzMessageHandling* GetObjectW();

    // Shows strText (information icon unless nType says otherwise); returns the button's ID.
    int PbzMessageBox(const CString& strText, unsigned nType = MB_ICONINFORMATION);
    // Asks strText as a yes/no question; true for yes.
    bool PbzQuestionBox(const CString& strText);

private:
    CEavPbzMessageHandling() = default;
};
