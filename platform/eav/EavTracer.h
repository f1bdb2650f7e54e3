#pragma once

// The framework's tracer: a process-wide, buffered diagnostic log. Off by default; switched on by the
// environment variable TARMEX_TRACE ("stderr" or a file path) or by the host's settings at start-up.
// When off, a Trace call costs one test of a flag.

#include "afx/String.h"

#include <cstdio>
#include <memory>

class CEavException;

class CEavTracer
{
public:
    static CEavTracer& GetObjectW();

    bool IsOn() const { return m_pOut != nullptr; }
    // Sends the trace to a file (appending), to stderr ("stderr"), or switches it off (empty text).
    // A file that cannot be opened leaves the tracer off.
    void SetTarget(const CString& strTarget);

    void Trace(const CString& strText, const wchar_t* pszPath, long lLine);
    // A caught exception with its paths and messages; bCaught marks that it was stopped here.
    void Trace(const CEavException& e, bool bCaught);
    void Flush();

    CEavTracer(const CEavTracer&) = delete;
    CEavTracer& operator=(const CEavTracer&) = delete;
    ~CEavTracer();

private:
    CEavTracer();
    void Close();

    FILE* m_pOut = nullptr;
    bool m_bOwnsFile = false;
};
