#pragma once

// CFileSizeLimit: while it lives, no file this process writes may grow beyond the given size, a stand-in
// for a full disk. A write beyond the limit fails (EFBIG) instead of ending the process with SIGXFSZ.
//
//   CFileSizeLimit limit(1024);
//   ASSERT_TRUE(limit.IsActive());

#include <csignal>
#include <sys/resource.h>

class CFileSizeLimit
{
public:
    explicit CFileSizeLimit(rlim_t nBytes) : m_pfnOldHandler(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &m_oldLimit);
        rlimit limit = m_oldLimit;
        limit.rlim_cur = nBytes;
        m_bActive = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~CFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_oldLimit);
        std::signal(SIGXFSZ, m_pfnOldHandler);
    }
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

    bool IsActive() const { return m_bActive; }

private:
    void (*m_pfnOldHandler)(int);
    rlimit m_oldLimit{};
    bool m_bActive = false;
};
