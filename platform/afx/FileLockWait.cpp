#include "afx/FileLockWait.h"

#include "afx/Path.h"

#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <locale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace {

double s_dBoundSeconds = 5.0;

// A wait shorter than this is not worth a line on the terminal.
constexpr std::chrono::milliseconds s_tellAfter{1000};

// --wait takes at most a day: a longer one is a typing fault, not a wish.
constexpr double s_dLongestBound = 86400.0;

// 0: locked; else the errno of the refusal.
int TryLock(int fd)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return 0;
        if (errno != EINTR)
            return errno;
    }
}

} // namespace

bool CFileLockWait::Wait(const CString& strWhat, const std::function<bool()>& fnTry, const std::function<CString()>& fnHolder,
                         CString* pstrHolder)
{
    return Wait([&] { return strWhat; }, fnTry, fnHolder, pstrHolder);
}

bool CFileLockWait::Wait(const std::function<CString()>& fnWhat, const std::function<bool()>& fnTry,
                         const std::function<CString()>& fnHolder, CString* pstrHolder)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const Clock::time_point end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s_dBoundSeconds));
    bool bTold = false;
    std::chrono::milliseconds pause{5};
    for (;;) {
        if (fnTry())
            return true;
        const Clock::time_point now = Clock::now();
        // Told before the bound is looked at: a run that was kept from the processor past the bound has
        // still waited, and says so before it gives up.
        if (!bTold && now - start >= s_tellAfter) {
            bTold = true;
            const CString strText = L"tarmex: waiting for the " + fnWhat() + L", held by " + fnHolder() + L" (at most " +
                                    DescribeBound() + L"; --wait gives another bound)";
            std::fprintf(stderr, "%s\n", strText.ToUtf8().c_str());
            std::fflush(stderr);
        }
        if (now >= end)
            break;
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, end - now));
        pause = std::min(pause * 2, std::chrono::milliseconds{50});
    }
    if (pstrHolder)
        *pstrHolder = fnHolder();
    return false;
}

CString CFileLockWait::DescribeRefusal(const CString& strWhat, const CString& strHolder, const CString& strLeft)
{
    return strWhat + L" is held by " + strHolder + L" for longer than " + DescribeBound() +
           L" (a run that hangs or was stopped?); " + strLeft + L": try again when it has ended, or give a longer wait with --wait";
}

bool CFileLockWait::Lock(int fd, const CString& strWhat, long* plHolder)
{
    if (plHolder)
        *plHolder = 0;
    bool bUnlockable = false;
    const bool bLocked = Wait(
        strWhat,
        [&] {
            const int iErr = TryLock(fd);
            // A file system without locks: as before, the work goes on unguarded.
            bUnlockable = iErr != 0 && iErr != EWOULDBLOCK;
            return iErr == 0 || bUnlockable;
        },
        [&] { return DescribeHolder(FindHolder(fd)); });
    if (!bLocked && plHolder)
        *plHolder = FindHolder(fd);
    return bLocked;
}

bool CFileLockWait::ProbeFolder(const CString& strFolder, const CString& strWhat, long* plHolder)
{
    const std::filesystem::path folder = PathFromCString(strFolder);
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true; // whoever writes there will tell what is wrong with the folder
    const bool bFree = Lock(fd, strWhat, plHolder);
    ::close(fd); // closing lets the lock go
    return bFree;
}

CString CFileLockWait::DescribeFolder(const CString& strFolder)
{
    if (!strFolder.IsEmpty())
        return strFolder;
    std::error_code ec;
    const std::filesystem::path current = std::filesystem::current_path(ec);
    return ec ? CString(L".") : CStringFromPath(current);
}

namespace {

// The process that holds a write lock of the file status describes, other than this one; 0 for none.
long FindHolderOf(const struct stat& status)
{
    // The system lists every lock with the device and inode of its file: "1: FLOCK  ADVISORY  WRITE 4711
    // 08:01:1234 0 EOF". Lines of waiters ("1: -> FLOCK ...") name no holder, and an open-file lock
    // ("OFDLCK") no process.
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
        const std::string_view strKind(szKind);
        if ((strKind != "FLOCK" && strKind != "POSIX") || std::string_view(szMode) != "WRITE")
            continue;
        if (uMajor == major(status.st_dev) && uMinor == minor(status.st_dev) && nInode == static_cast<std::uintmax_t>(status.st_ino) &&
            lPid > 0 && lPid != static_cast<long>(::getpid()))
            lHolder = lPid;
    }
    std::fclose(pLocks);
    return lHolder;
}

} // namespace

long CFileLockWait::FindHolder(int fd)
{
    struct stat status = {};
    return ::fstat(fd, &status) == 0 ? FindHolderOf(status) : 0;
}

long CFileLockWait::FindHolderOfPath(const CString& strPath)
{
    struct stat status = {};
    return ::stat(PathFromCString(strPath).c_str(), &status) == 0 ? FindHolderOf(status) : 0;
}

CString CFileLockWait::DescribeHolder(long lHolder)
{
    if (lHolder <= 0)
        return L"another process";
    CString str;
    str.Format(L"process %ld", lHolder);
    return str;
}

void CFileLockWait::SetBound(double dSeconds) { s_dBoundSeconds = std::isfinite(dSeconds) && dSeconds > 0.0 ? dSeconds : 0.0; }

double CFileLockWait::GetBound() { return s_dBoundSeconds; }

CString CFileLockWait::DescribeBound()
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << s_dBoundSeconds << " s";
    return CString::FromUtf8(out.str());
}

bool CFileLockWait::ParseBound(const std::string& strText, double& dSeconds)
{
    // Digits and one point only: "nan", "inf", hexadecimal and exponents are no number of seconds a user means.
    bool bDigit = false;
    bool bPoint = false;
    for (const char ch : strText) {
        if (ch >= '0' && ch <= '9')
            bDigit = true;
        else if (ch == '.' && !bPoint)
            bPoint = true;
        else
            return false;
    }
    if (!bDigit)
        return false;
    std::istringstream in(strText);
    in.imbue(std::locale::classic());
    double d = 0.0;
    if (!(in >> d) || !std::isfinite(d) || d < 0.0 || d > s_dLongestBound)
        return false;
    dSeconds = d;
    return true;
}
