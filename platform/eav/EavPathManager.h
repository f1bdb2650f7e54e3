#pragma once

// CEavPathManager: where the running program lives.

#include "afx/String.h"

class CEavPathManager
{
public:
    // The full path of the running executable ("" when the system does not tell).
    static CString GetApplicationFileName();
    // The folder of the running executable, without a trailing separator.
    static CString GetApplicationDirectory();
};
