#include "eav/EavFuncTime.h"

#include "eav/EavException.h"
#include "eav/EavTracer.h"

CEavFuncTime::CEavFuncTime(const CString& strName)
{
    // When tracing is off the timer must cost nothing: not even the copy of its name.
    if (!CEavTracer::GetObjectW().IsOn())
        return;
    m_bOn = true;
    m_strName = strName;
    m_start = std::chrono::steady_clock::now();
}

CEavFuncTime::~CEavFuncTime()
{
    if (!m_bOn)
        return;
    try {
        CEavTracer::GetObjectW().Trace(CEavException::FormatText(L"%s: %.3f ms", m_strName, GetElapsedMilliseconds()),
                                       L"", 0);
    } catch (...) {
        // A timer must never turn a successful function into a failing one.
    }
}

double CEavFuncTime::GetElapsedMilliseconds() const
{
    if (!m_bOn)
        return 0.0;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count();
}
