// Linked into every test executable of an ordinary build: notes each allocation made in a child that was
// forked from a process of more than one thread, before that child execs.
//
// Between such a fork and exec only async-signal-safe calls are sound: a lock that another thread held at
// the fork (the allocator's, the name service's, a stream's) is never let go in the child, which then waits
// for good. glibc's own allocator survives it through its fork handlers, so the ordinary suite would pass
// while a sanitizer's allocator, or any other lock, hangs. An allocation is the sign we can see: the first of
// each such child is written, with the test's command line, to TARMEX_FORK_CHECK_LOG (a file of the build
// folder), and the suite's last test fails while that file holds a line. A sanitizer build has allocators
// of its own and leaves this out.
//
// Everything here runs inside malloc or a fork handler: no allocation, no stdio, only system calls.

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

extern "C" {
void* __libc_malloc(std::size_t nBytes);
void* __libc_calloc(std::size_t nCount, std::size_t nBytes);
void* __libc_realloc(void* p, std::size_t nBytes);
void* __libc_memalign(std::size_t nAlignment, std::size_t nBytes);
}

namespace {

constexpr const char* s_pszLog = TARMEX_FORK_CHECK_LOG;
int s_iThreadsAtFork = 0;
bool s_bThreadedChild = false;
bool s_bTold = false;

// The number of threads of this process as /proc/self/stat gives it (its 20th field); 0 where it cannot be read.
int ThreadsOfThisProcess()
{
    const int fd = ::open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char szStat[1024] = {};
    const ssize_t nRead = ::read(fd, szStat, sizeof szStat - 1);
    ::close(fd);
    if (nRead <= 0)
        return 0;
    // The command name (field 2) stands in parentheses and may hold spaces: count from its last ')'.
    const char* psz = std::strrchr(szStat, ')');
    if (psz == nullptr)
        return 0;
    int iField = 2;
    for (++psz; *psz != '\0' && iField < 20; ++psz) {
        if (*psz == ' ')
            ++iField;
    }
    int iThreads = 0;
    for (; *psz >= '0' && *psz <= '9'; ++psz)
        iThreads = iThreads * 10 + (*psz - '0');
    return iThreads;
}

void Append(char* pszLine, std::size_t& nLength, std::size_t nRoom, const char* pszText, std::size_t nText)
{
    for (std::size_t i = 0; i < nText && nLength + 1 < nRoom; ++i)
        pszLine[nLength++] = pszText[i] == '\0' ? ' ' : pszText[i];
}

void AppendNumber(char* pszLine, std::size_t& nLength, std::size_t nRoom, long lNumber)
{
    char szDigits[24];
    int iDigits = 0;
    do {
        szDigits[iDigits++] = static_cast<char>('0' + lNumber % 10);
        lNumber /= 10;
    } while (lNumber > 0 && iDigits < 23);
    while (iDigits > 0 && nLength + 1 < nRoom)
        pszLine[nLength++] = szDigits[--iDigits];
}

// Writes the first allocation of this child to the log, once: what it called and the command line of the
// test (CTest starts each test with its name as the filter).
void Tell(const char* pszCall)
{
    if (!s_bThreadedChild || s_bTold)
        return;
    s_bTold = true;
    const int iSavedErrno = errno;
    char szLine[2048];
    std::size_t nLength = 0;
    const char szHead[] = "an allocation (";
    Append(szLine, nLength, sizeof szLine, szHead, sizeof szHead - 1);
    Append(szLine, nLength, sizeof szLine, pszCall, std::strlen(pszCall));
    const char szMiddle[] = ") before exec in a child forked from a process of ";
    Append(szLine, nLength, sizeof szLine, szMiddle, sizeof szMiddle - 1);
    AppendNumber(szLine, nLength, sizeof szLine, s_iThreadsAtFork);
    const char szThreads[] = " threads: ";
    Append(szLine, nLength, sizeof szLine, szThreads, sizeof szThreads - 1);
    if (const int fd = ::open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC); fd >= 0) {
        char szCommand[1024];
        const ssize_t nRead = ::read(fd, szCommand, sizeof szCommand);
        ::close(fd);
        if (nRead > 0)
            Append(szLine, nLength, sizeof szLine, szCommand, static_cast<std::size_t>(nRead));
    }
    szLine[nLength++] = '\n';
    if (const int fd = ::open(s_pszLog, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666); fd >= 0) {
        [[maybe_unused]] const ssize_t nWritten = ::write(fd, szLine, nLength);
        ::close(fd);
    }
    errno = iSavedErrno;
}

void BeforeFork()
{
    s_iThreadsAtFork = ThreadsOfThisProcess();
}

void InChild()
{
    s_bThreadedChild = s_iThreadsAtFork > 1;
    s_bTold = false;
}

__attribute__((constructor)) void Start()
{
    ::pthread_atfork(BeforeFork, nullptr, InChild);
}

} // namespace

extern "C" {

void* malloc(std::size_t nBytes)
{
    Tell("malloc");
    return __libc_malloc(nBytes);
}

void* calloc(std::size_t nCount, std::size_t nBytes)
{
    Tell("calloc");
    return __libc_calloc(nCount, nBytes);
}

void* realloc(void* p, std::size_t nBytes)
{
    Tell("realloc");
    return __libc_realloc(p, nBytes);
}

void* memalign(std::size_t nAlignment, std::size_t nBytes)
{
    Tell("memalign");
    return __libc_memalign(nAlignment, nBytes);
}

void* aligned_alloc(std::size_t nAlignment, std::size_t nBytes)
{
    Tell("aligned_alloc");
    return __libc_memalign(nAlignment, nBytes);
}

int posix_memalign(void** pp, std::size_t nAlignment, std::size_t nBytes)
{
    Tell("posix_memalign");
    if (nAlignment % sizeof(void*) != 0 || (nAlignment & (nAlignment - 1)) != 0)
        return EINVAL;
    void* p = __libc_memalign(nAlignment, nBytes);
    if (p == nullptr)
        return ENOMEM;
    *pp = p;
    return 0;
}

} // extern "C"
