#include "StdoutLoss.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <streambuf>

namespace {

// std::cout's buffer with the errno of its first failed write kept: the write fails where stdio flushes,
// deep in a command, and a later flush finds nothing left to write and no cause.
class CStdoutErrnoKeeper : public std::streambuf
{
public:
    explicit CStdoutErrnoKeeper(std::streambuf* pTarget) : m_pTarget(pTarget) {}
    int FirstError() const { return m_iFirstError; }

protected:
    int_type overflow(int_type ch) override
    {
        if (traits_type::eq_int_type(ch, traits_type::eof()))
            return Sync() == 0 ? traits_type::not_eof(ch) : traits_type::eof();
        errno = 0;
        const int_type result = m_pTarget->sputc(traits_type::to_char_type(ch));
        if (traits_type::eq_int_type(result, traits_type::eof()))
            Keep();
        return result;
    }
    std::streamsize xsputn(const char* p, std::streamsize n) override
    {
        errno = 0;
        const std::streamsize nPut = m_pTarget->sputn(p, n);
        if (nPut < n)
            Keep();
        return nPut;
    }
    int sync() override { return Sync(); }

private:
    int Sync()
    {
        errno = 0;
        const int iResult = m_pTarget->pubsync();
        if (iResult != 0)
            Keep();
        return iResult;
    }
    void Keep()
    {
        if (m_iFirstError == 0)
            m_iFirstError = errno;
    }

    std::streambuf* m_pTarget; // the standard buffer over stdout
    int m_iFirstError = 0;     // 0 until a write fails with an errno
};

CStdoutErrnoKeeper& StdoutErrnoKeeper()
{
    // Never destroyed: std::cout is flushed after every static of the program is gone, through this buffer.
    static CStdoutErrnoKeeper* const s_pKeeper = new CStdoutErrnoKeeper(std::cout.rdbuf());
    return *s_pKeeper;
}

} // namespace

void KeepStdoutErrors() { std::cout.rdbuf(&StdoutErrnoKeeper()); }

bool TellStdoutLoss(const std::string& strWhat)
{
    std::cout.flush();
    if (std::cout.good() && !std::ferror(stdout))
        return true;
    const int iError = StdoutErrnoKeeper().FirstError();
    const std::string strWhy = iError == EPIPE    ? "its reader is gone"
                               : iError == ENOSPC ? "the disk is full"
                               : iError != 0      ? std::string(std::strerror(iError))
                                                  : std::string("a write failed");
    std::cerr << "tarmex: warning: stdout could not be written (" << strWhy << "): " << strWhat << " did not reach it"
              << std::endl;
    return false;
}

