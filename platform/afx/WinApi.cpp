/*
 * Rings the terminal bell and checks path access, turning C runtime mode bits into POSIX ones.
 */
#include "afx/WinApi.h"

#include "afx/FolderCall.h"

#include "afx/Path.h"
#include "afx/String.h"

#include <cstdio>
#include <unistd.h>

void MessageBeep(unsigned /*nType*/)
{
    if (::isatty(::fileno(stderr))) {
        std::fputc('\a', stderr);
        std::fflush(stderr);
    }
}

int _waccess(const wchar_t* pszPath, int nMode)
{
    if (!pszPath)
        return -1;
    // Bits other than 2 and 4 are ignored, so mode 1 asks only whether the path exists.
    int iMode = F_OK;
    if (nMode & 2)
        iMode |= W_OK;
    if (nMode & 4)
        iMode |= R_OK;
    return CFolderCall::AccessHeld(PathFromCString(CString(pszPath)), iMode) == 0 ? 0 : -1;
}
