#pragma once

// CEavFuncTime: a scoped function timer. When tracing is on at construction, the destructor traces
// "<name>: <milliseconds> ms"; when it is off, nothing is measured or traced.

#include "afx/String.h"

#include <chrono>

class CEavFuncTime
{
public:
    explicit CEavFuncTime(const CString& strName);
    explicit CEavFuncTime(const wchar_t* pszName) : CEavFuncTime(CString(pszName)) {}
    ~CEavFuncTime();
    CEavFuncTime(const CEavFuncTime&) = delete;
    CEavFuncTime& operator=(const CEavFuncTime&) = delete;

    // Milliseconds since construction (0 when tracing was off).
    double GetElapsedMilliseconds() const;

private:
    CString m_strName;
    bool m_bOn = false;
    std::chrono::steady_clock::time_point m_start;
};
