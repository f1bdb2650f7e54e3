/*
 * Gives each trace text a local time stamp and sends it to stderr at once or, for a file, through
 * m_strBuffer. A null m_pOut is the off state: the Trace overloads and Flush test it first, and
 * WriteLine relies on its callers having done so. SetTarget goes through Close, so lines buffered
 * for the old target reach it before the new one opens.
 */
#include "eav/EavTracer.h"
#include "afx/FolderCall.h"
#include "afx/Path.h"
#include "afx/QuotedText.h"

#include "eav/EavException.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace {

// Tested after a line is appended, so the buffer can pass this size by part of a line.
constexpr size_t s_nBufferLimit = 64 * 1024;

std::string TimeStamp()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    // The remainder keeps the part within the second: 5007 ms since the epoch gives 7, printed as
    // "007".
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tmLocal{};
    localtime_r(&t, &tmLocal);
    char sz[40];
    std::snprintf(sz, sizeof sz, "%02d:%02d:%02d.%03d ", tmLocal.tm_hour, tmLocal.tm_min, tmLocal.tm_sec,
                  static_cast<int>(ms));
    return sz;
}

} // namespace

CEavTracer& CEavTracer::GetObjectW()
{
    // Built at the first call, which is when the environment variable is read.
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
    // Must come before fclose and the reset of m_pOut, since Flush does nothing without a stream.
    Flush();
    if (m_pOut && m_bOwnsFile)
        std::fclose(m_pOut);
    m_pOut = nullptr;
    m_bOwnsFile = false;
    m_strTarget.Empty();
}

void CEavTracer::SetTarget(const CString& strTarget)
{
    Close();
    if (strTarget.IsEmpty())
        return;
    if (strTarget == L"stderr") {
        m_pOut = stderr;
        m_strTarget = strTarget;
        return;
    }
    m_pOut = CFolderCall::OpenStreamHeld(PathFromCString(strTarget), "a");
    // Stays false for stderr, which makes WriteLine skip the buffer and Close leave the stream
    // open.
    m_bOwnsFile = m_pOut != nullptr;
    if (m_pOut)
        m_strTarget = strTarget;
    else
        std::fprintf(stderr, "%s\n",
                     TerminalText(L"trace file " + QuotedText(strTarget) + L" cannot be opened; tracing stays off").c_str());
}

void CEavTracer::WriteLine(const std::string& strLine)
{
    // A trace bound for the terminal shows the project's texts as every terminal line does, their control
    // characters escaped; a trace file keeps their bytes.
    if (!m_bOwnsFile) {
        std::fputs((TimeStamp() + TerminalText(strLine) + "\n").c_str(), m_pOut);
        return;
    }
    m_strBuffer += TimeStamp();
    m_strBuffer += strLine;
    m_strBuffer += '\n';
    if (m_strBuffer.size() >= s_nBufferLimit)
        Flush();
}

void CEavTracer::Trace(const CString& strText, const wchar_t* pszPath, long lLine)
{
    if (!m_pOut)
        return;
    std::string strLine = strText.ToUtf8();
    if (pszPath && *pszPath) {
        strLine += " [";
        strLine += CString(pszPath).ToUtf8();
        strLine += "(" + std::to_string(lLine) + ")]";
    }
    WriteLine(strLine);
}

void CEavTracer::Trace(const CString& strText, bool bError)
{
    if (!m_pOut)
        return;
    WriteLine((bError ? "error: " : "") + strText.ToUtf8());
}

void CEavTracer::Trace(const CEavException& e, bool bCaught)
{
    if (!m_pOut)
        return;
    WriteLine((bCaught ? "caught: " : "") + e.GetFullText().ToUtf8());
}

void CEavTracer::Flush()
{
    if (!m_pOut)
        return;
    if (!m_strBuffer.empty()) {
        std::fwrite(m_strBuffer.data(), 1, m_strBuffer.size(), m_pOut);
        m_strBuffer.clear();
    }
    // fwrite may leave the bytes in the stream's own buffer; this hands them to the system.
    std::fflush(m_pOut);
}
