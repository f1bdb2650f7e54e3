#include "StdoutLoss.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <unistd.h>

namespace {

// std::cout's buffer, sent to stdout by write(2) with the errno of its first failed write kept: the write fails
// where the buffer is sent, deep in a command, and a later flush finds nothing left to write and no cause. Its
// own buffer rather than stdio's, so that a signal that ends a run whose work stands can still send what the
// run wrote (SendFromSignal): stdio's buffer is no signal handler's to flush.
class CStdoutBuffer : public std::streambuf
{
public:
    CStdoutBuffer() : m_bLineByLine(::isatty(STDOUT_FILENO) == 1) { setp(m_aBuffer, m_aBuffer + sizeof m_aBuffer); }
    int FirstError() const { return m_iFirstError; }

    // What was written and not yet sent, sent now; for a signal handler (write(2) alone). A send the signal
    // cut short goes on from where it stood.
    void SendFromSignal()
    {
        const char* p = pbase() + m_nSent;
        for (size_t nLeft = static_cast<size_t>(pptr() - p); nLeft > 0;) {
            const ssize_t n = ::write(STDOUT_FILENO, p, nLeft);
            if (n <= 0)
                return;
            p += n;
            nLeft -= static_cast<size_t>(n);
        }
    }

protected:
    int_type overflow(int_type ch) override
    {
        if (Send() != 0)
            return traits_type::eof();
        if (traits_type::eq_int_type(ch, traits_type::eof()))
            return traits_type::not_eof(ch);
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
        if (m_bLineByLine && traits_type::to_char_type(ch) == '\n' && Send() != 0)
            return traits_type::eof();
        return ch;
    }
    std::streamsize xsputn(const char* p, std::streamsize n) override
    {
        std::streamsize nPut = 0;
        while (nPut < n) {
            if (pptr() == epptr() && Send() != 0)
                return nPut;
            const std::streamsize nChunk = std::min<std::streamsize>(n - nPut, epptr() - pptr());
            std::memcpy(pptr(), p + nPut, static_cast<size_t>(nChunk));
            pbump(static_cast<int>(nChunk));
            nPut += nChunk;
        }
        // A terminal shows each line as it is written, as stdio shows it there.
        if (m_bLineByLine && std::memchr(p, '\n', static_cast<size_t>(n)))
            Send();
        return nPut;
    }
    int sync() override { return Send(); }

private:
    // Sends the buffer whole: 0, or -1 with the first failure's errno kept. What could not be sent is dropped,
    // as stdio drops it: a reader that is gone takes nothing more.
    int Send()
    {
        int iResult = 0;
        const char* p = pbase();
        for (size_t nLeft = static_cast<size_t>(pptr() - pbase()); nLeft > 0;) {
            const ssize_t n = ::write(STDOUT_FILENO, p, nLeft);
            if (n > 0) {
                p += n;
                nLeft -= static_cast<size_t>(n);
                m_nSent = static_cast<size_t>(p - pbase());
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                if (m_iFirstError == 0)
                    m_iFirstError = n < 0 ? errno : EIO;
                iResult = -1;
                break;
            }
        }
        m_nSent = 0;
        setp(m_aBuffer, m_aBuffer + sizeof m_aBuffer);
        return iResult;
    }

    char m_aBuffer[65536];
    const bool m_bLineByLine;          // stdout is a terminal
    volatile size_t m_nSent = 0;       // of the buffer, by a send under way: where a signal's send goes on
    int m_iFirstError = 0;             // 0 until a write fails with an errno
};

CStdoutBuffer& StdoutBuffer()
{
    // Never destroyed: std::cout is flushed after every static of the program is gone, through this buffer.
    static CStdoutBuffer* const s_pBuffer = new CStdoutBuffer();
    return *s_pBuffer;
}

} // namespace

void KeepStdoutErrors() { std::cout.rdbuf(&StdoutBuffer()); }

void SendStdoutFromSignal() { StdoutBuffer().SendFromSignal(); }

bool TellStdoutLoss(const std::string& strWhat)
{
    std::cout.flush();
    if (std::cout.good() && StdoutBuffer().FirstError() == 0 && !std::ferror(stdout))
        return true;
    const int iError = StdoutBuffer().FirstError();
    const std::string strWhy = iError == EPIPE    ? "its reader is gone"
                               : iError == ENOSPC ? "the disk is full"
                               : iError != 0      ? std::string(std::strerror(iError))
                                                  : std::string("a write failed");
    std::cerr << "tarmex: warning: stdout could not be written (" << strWhy << "): " << strWhat << " did not reach it"
              << std::endl;
    return false;
}

