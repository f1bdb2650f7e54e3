/*
 * Swaps the process-wide tracer's target for a fresh file in the constructor and swaps it back in
 * the destructor, so nested captures must end in reverse order of their making.
 */
#include "TraceCapture.h"

#include "eav/EavTracer.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

// A file per capture, so that one left by a nested capture is never read as another's.
std::filesystem::path NewTracePath()
{
    static std::atomic<long> s_lNext{0};
    return std::filesystem::temp_directory_path() /
           ("tarmex-trace-" + std::to_string(::getpid()) + "-" + std::to_string(s_lNext++) + ".log");
}

} // namespace

CTraceCapture::CTraceCapture() : m_path(NewTracePath())
{
    std::filesystem::remove(m_path);
    CEavTracer& tracer = CEavTracer::GetObjectW();
    // Read before SetTarget replaces it, or the destructor would put back the capture's own file.
    m_strPrevious = tracer.GetTarget();
    tracer.SetTarget(CString::FromUtf8(m_path.string()));
}

CTraceCapture::~CTraceCapture()
{
    CEavTracer::GetObjectW().SetTarget(m_strPrevious);
    // With an error code a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove(m_path, ec);
}

std::string CTraceCapture::Text() const
{
    CEavTracer::GetObjectW().Flush();
    std::ifstream in(m_path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

bool CTraceCapture::Contains(const CString& str) const { return Text().find(str.ToUtf8()) != std::string::npos; }

size_t CountOf(const std::string& strText, const std::string& strNeedle)
{
    size_t n = 0;
    // Moves on by one character, not by the needle's length: "aa" is counted twice in "aaa".
    for (size_t pos = strText.find(strNeedle); pos != std::string::npos; pos = strText.find(strNeedle, pos + 1))
        ++n;
    return n;
}
