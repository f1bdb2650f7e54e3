#include "StdoutLoss.h"

#include "eav/JobInterrupts.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <poll.h>
#include <pthread.h>
#include <streambuf>
#include <unistd.h>

namespace {

// How long a signal that ends a run whose work stands waits for stdout to take what the run printed there: a
// reader that takes nothing (a pipe nobody reads, a terminal held by Ctrl-S) must not keep the run, nor a further
// Ctrl-C, which waits while the signal is handled.
constexpr int s_iSignalSendMilliseconds = 2000;

// std::cout's buffer, sent to stdout by write(2) with the errno of its first failed write kept: the write fails
// where the buffer is sent, deep in a command, and a later flush finds nothing left to write and no cause. Its
// own buffer rather than stdio's, so that a signal that ends a run whose work stands can still send what the
// run wrote (SendFromSignal): stdio's buffer is no signal handler's to flush.
//
// What is sent is counted before a signal can look at it: each piece is written only once stdout can take it
// whole (a pipe takes PIPE_BUF bytes at once where poll says it can take any), with the signals held off for the
// write and its count alone, so that a signal never meets a piece that went out but was not yet counted (it would
// send it again). A signal comes while the run waits for stdout, never while it writes.
class CStdoutBuffer : public std::streambuf
{
public:
    CStdoutBuffer() : m_bLineByLine(::isatty(STDOUT_FILENO) == 1) { setp(m_aBuffer, m_aBuffer + sizeof m_aBuffer); }
    int FirstError() const { return m_iFirstError; }

    // What was written and not yet sent, sent now; for a signal handler (poll and write alone). A send the signal
    // came into goes on from what it counted. Stdout gets a bound: what it does not take within it (a pipe nobody
    // reads) goes to stderr, and the run ends all the same.
    void SendFromSignal()
    {
        struct timespec start = {};
        ::clock_gettime(CLOCK_MONOTONIC, &start);
        const char* p = pbase() + m_nSent;
        size_t nLeft = static_cast<size_t>(pptr() - p);
        const char* pszWhy = nullptr;
        while (nLeft > 0) {
            struct timespec now = {};
            ::clock_gettime(CLOCK_MONOTONIC, &now);
            const long long nWaited = (now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1'000'000;
            struct pollfd out = {STDOUT_FILENO, POLLOUT, 0};
            const int iReady = nWaited >= s_iSignalSendMilliseconds ? 0 : ::poll(&out, 1, static_cast<int>(s_iSignalSendMilliseconds - nWaited));
            if (iReady < 0 && errno == EINTR)
                continue;
            if (iReady <= 0) {
                pszWhy = iReady == 0 ? "it took nothing for 2 s" : "it cannot be waited for";
                break;
            }
            const ssize_t n = ::write(STDOUT_FILENO, p, std::min<size_t>(nLeft, PIPE_BUF));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                pszWhy = n < 0 && errno == EPIPE ? "its reader is gone" : "a write failed";
                break;
            }
            p += n;
            nLeft -= static_cast<size_t>(n);
            m_nSent = static_cast<size_t>(p - pbase());
        }
        if (nLeft == 0)
            return;
        const char szHead[] = "tarmex: warning: stdout could not take what the run printed there (";
        const char szTail[] = "); it follows here:\n";
        CJobInterrupts::SayAtSignal(szHead, sizeof szHead - 1);
        CJobInterrupts::SayAtSignal(pszWhy, std::strlen(pszWhy));
        CJobInterrupts::SayAtSignal(szTail, sizeof szTail - 1);
        CJobInterrupts::SayAtSignal(p, nLeft);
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
            // Waited for with the signals let in: a reader that takes its time keeps the run here, where a
            // signal may end it.
            struct pollfd out = {STDOUT_FILENO, POLLOUT, 0};
            if (::poll(&out, 1, -1) < 0 && errno == EINTR)
                continue;
            sigset_t all;
            sigset_t before;
            sigfillset(&all);
            ::pthread_sigmask(SIG_BLOCK, &all, &before);
            const ssize_t n = ::write(STDOUT_FILENO, p, std::min<size_t>(nLeft, PIPE_BUF));
            const int iErr = errno;
            if (n > 0) {
                p += n;
                nLeft -= static_cast<size_t>(n);
                m_nSent = static_cast<size_t>(p - pbase());
            }
            ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
            if (n > 0 || (n < 0 && iErr == EINTR))
                continue;
            if (m_iFirstError == 0)
                m_iFirstError = n < 0 ? iErr : EIO;
            iResult = -1;
            break;
        }
        // The buffer starts anew: a signal from here on finds nothing left to send of it.
        sigset_t all;
        sigset_t before;
        sigfillset(&all);
        ::pthread_sigmask(SIG_BLOCK, &all, &before);
        m_nSent = 0;
        setp(m_aBuffer, m_aBuffer + sizeof m_aBuffer);
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
        return iResult;
    }

    char m_aBuffer[65536];
    const bool m_bLineByLine;          // stdout is a terminal
    volatile size_t m_nSent = 0;       // of the buffer, counted as sent: where a signal's send goes on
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

