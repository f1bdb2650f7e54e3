#include "afx/FileLockWait.h"

#include "afx/Path.h"

#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace {

double s_dBoundSeconds = 5.0;

// A wait shorter than this is not worth a line on the terminal.
constexpr std::chrono::milliseconds s_tellAfter{1000};

bool TryLock(int fd, int& iErr)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        iErr = errno;
        if (iErr != EINTR)
            return false;
    }
}

} // namespace

bool CFileLockWait::Lock(int fd, const CString& strWhat, long* plHolder)
{
    if (plHolder)
        *plHolder = 0;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const Clock::time_point end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s_dBoundSeconds));
    bool bTold = false;
    std::chrono::milliseconds pause{5};
    for (;;) {
        int iErr = 0;
        if (TryLock(fd, iErr))
            return true;
        if (iErr != EWOULDBLOCK)
            return true; // a file system without locks: as before, the work goes on unguarded
        const Clock::time_point now = Clock::now();
        // Told before the bound is looked at: a run that was kept from the processor past the bound has
        // still waited, and says so before it gives up.
        if (!bTold && now - start >= s_tellAfter) {
            bTold = true;
            const CString strText = CString(L"tarmex: waiting for ") + strWhat + L", held by " + DescribeHolder(FindHolder(fd)) +
                                    L" (at most " + DescribeBound() + L"; --wait gives another bound)";
            std::fprintf(stderr, "%s\n", strText.ToUtf8().c_str());
            std::fflush(stderr);
        }
        if (now >= end)
            break;
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, end - now));
        pause = std::min(pause * 2, std::chrono::milliseconds{50});
    }
    if (plHolder)
        *plHolder = FindHolder(fd);
    return false;
}

bool CFileLockWait::ProbeFolder(const CString& strFolder, long* plHolder)
{
    const std::filesystem::path folder = PathFromCString(strFolder);
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true; // whoever writes there will tell what is wrong with the folder
    const bool bFree = Lock(fd, L"the folder " + strFolder, plHolder);
    ::close(fd); // closing lets the lock go
    return bFree;
}

long CFileLockWait::FindHolder(int fd)
{
    struct stat status = {};
    if (::fstat(fd, &status) != 0)
        return 0;
    // The system lists every lock with the device and inode of its file: "1: FLOCK  ADVISORY  WRITE 4711
    // 08:01:1234 0 EOF". Lines of waiters ("1: -> FLOCK ...") name no holder.
    FILE* pLocks = std::fopen("/proc/locks", "re");
    if (!pLocks)
        return 0;
    long lHolder = 0;
    char szLine[512];
    while (lHolder == 0 && std::fgets(szLine, sizeof szLine, pLocks)) {
        char szKind[32] = {};
        char szMode[32] = {};
        long lPid = 0;
        unsigned uMajor = 0;
        unsigned uMinor = 0;
        std::uintmax_t nInode = 0;
        if (std::sscanf(szLine, "%*d: %31s %*s %31s %ld %x:%x:%" SCNuMAX, szKind, szMode, &lPid, &uMajor, &uMinor, &nInode) != 6)
            continue;
        if (std::string_view(szKind) != "FLOCK" || std::string_view(szMode) != "WRITE")
            continue;
        if (uMajor == major(status.st_dev) && uMinor == minor(status.st_dev) && nInode == static_cast<std::uintmax_t>(status.st_ino) &&
            lPid != static_cast<long>(::getpid()))
            lHolder = lPid;
    }
    std::fclose(pLocks);
    return lHolder;
}

CString CFileLockWait::DescribeHolder(long lHolder)
{
    if (lHolder <= 0)
        return L"another process";
    CString str;
    str.Format(L"process %ld", lHolder);
    return str;
}

void CFileLockWait::SetBound(double dSeconds) { s_dBoundSeconds = dSeconds > 0.0 ? dSeconds : 0.0; }

double CFileLockWait::GetBound() { return s_dBoundSeconds; }

CString CFileLockWait::DescribeBound()
{
    char sz[32];
    std::snprintf(sz, sizeof sz, "%g s", s_dBoundSeconds);
    return CString::FromUtf8(sz);
}
