#pragma once

// The framework's tracer: a process-wide, buffered diagnostic log. Off by default; switched on by the
// environment variable TARMEX_TRACE ("stderr" or a file path), else by the settings value "TraceTarget"
// (see EavSettings.h), or by SetTarget. When off, a Trace call costs one test of a flag.
// Each line: local time, the text, and the origin "[path(line)]" when one is given. A file target is
// appended to and written in blocks (and at Flush, SetTarget and the end of the process); stderr is
// written line by line.

#include "afx/String.h"

#include <cstdio>
#include <string>

class CEavException;

class CEavTracer
{
public:
    static CEavTracer& GetObjectW();

    bool IsOn() const { return m_pOut != nullptr; }
    // Sends the trace to a file (appending), to stderr ("stderr"), or switches it off (empty text).
    // A file that cannot be opened leaves the tracer off (and says so once on stderr).
    void SetTarget(const CString& strTarget);
    const CString& GetTarget() const { return m_strTarget; }

    // A text with its origin (an empty path leaves the origin out).
    void Trace(const CString& strText, const wchar_t* pszPath, long lLine);
    // A text without origin; bError marks it as a fault.
    void Trace(const CString& strText, bool bError);
    // A caught exception with its paths and messages; bCaught marks that it was stopped here.
    void Trace(const CEavException& e, bool bCaught);
    // Writes out what is buffered.
    void Flush();

    CEavTracer(const CEavTracer&) = delete;
    CEavTracer& operator=(const CEavTracer&) = delete;
    ~CEavTracer();

private:
    CEavTracer();
    void Close();
    void WriteLine(const std::string& strLine);

    FILE* m_pOut = nullptr;
    bool m_bOwnsFile = false;
    CString m_strTarget;
    std::string m_strBuffer; // lines not yet written to a file target
};
