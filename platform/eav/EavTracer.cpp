#include "eav/EavTracer.h"

#include "eav/EavException.h"

#include <cstdlib>

CEavTracer& CEavTracer::GetObjectW()
{
    static CEavTracer s_tracer;
    return s_tracer;
}

CEavTracer::CEavTracer()
{
    if (const char* pszTarget = std::getenv("TARMEX_TRACE"); pszTarget && *pszTarget)
        SetTarget(CString::FromUtf8(pszTarget));
}

CEavTracer::~CEavTracer() { Close(); }

void CEavTracer::Close()
{
    if (m_pOut) {
        std::fflush(m_pOut);
        if (m_bOwnsFile)
            std::fclose(m_pOut);
    }
    m_pOut = nullptr;
    m_bOwnsFile = false;
}

void CEavTracer::SetTarget(const CString& strTarget)
{
    Close();
    if (strTarget.IsEmpty())
        return;
    if (strTarget == L"stderr") {
        m_pOut = stderr;
        return;
    }
    m_pOut = std::fopen(strTarget.ToUtf8().c_str(), "a");
    m_bOwnsFile = m_pOut != nullptr;
}

void CEavTracer::Trace(const CString& strText, const wchar_t* pszPath, long lLine)
{
    if (!m_pOut)
        return;
    if (pszPath && *pszPath)
        std::fprintf(m_pOut, "%s [%s(%ld)]\n", strText.ToUtf8().c_str(), CString(pszPath).ToUtf8().c_str(), lLine);
    else
        std::fprintf(m_pOut, "%s\n", strText.ToUtf8().c_str());
}

void CEavTracer::Trace(const CEavException& e, bool bCaught)
{
    if (!m_pOut)
        return;
    std::fprintf(m_pOut, "%s%s\n", bCaught ? "caught: " : "", e.GetFullText().ToUtf8().c_str());
}

void CEavTracer::Flush()
{
    if (m_pOut)
        std::fflush(m_pOut);
}
