#pragma once

// The faults the filter's patterns and lines raise themselves: a CEavException with an empty text, the
// source path without extension and the fault's line number (the numbers traces and the host's filter
// editor know them by), and one message that says what went wrong with which texts.

#include "eav/EavException.h"

[[noreturn]] inline void PbzThrowFilterFault(const wchar_t* pszPath, long lLine, const CString& strWhat)
{
    CEavException e(CString(), CString(pszPath), lLine);
    e.AddMessage(strWhat);
    throw e;
}
