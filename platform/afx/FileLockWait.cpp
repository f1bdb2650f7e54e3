#include "afx/FileLockWait.h"

#include "afx/QuotedText.h"

#include "afx/UserNames.h"
#include "afx/FileWriters.h"
#include "afx/FolderCall.h"
#include "afx/ToldOnce.h"
#include "afx/Path.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <locale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sstream>
#include <sys/file.h>
#include <sys/xattr.h>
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

// A lock file holds at most a holder's text; a larger file was not made by this program.
constexpr std::uint64_t s_nMaxFolderLockBytes = 4096;

// The path a descriptor names, as the system tells it; empty when it does not.
std::string PathOfDescriptor(int fd)
{
    return CFolderCall::ReadLinkNamed(std::filesystem::path("/proc/self/fd") / std::to_string(fd)).string();
}

} // namespace

bool CFileLockWait::Wait(const CString& strWhat, const std::function<bool()>& fnTry, const std::function<CString()>& fnHolder,
                         CString* pstrHolder)
{
    return Wait([&] { return strWhat; }, fnTry, fnHolder, pstrHolder);
}

bool CFileLockWait::Wait(const std::function<CString()>& fnWhat, const std::function<bool()>& fnTry,
                         const std::function<CString()>& fnHolder, CString* pstrHolder, SSpan* pSpan)
{
    using Clock = std::chrono::steady_clock;
    SSpan span;
    if (!pSpan)
        pSpan = &span;
    if (!pSpan->bStarted) {
        pSpan->bStarted = true;
        pSpan->start = Clock::now();
    }
    const Clock::time_point start = pSpan->start;
    const Clock::time_point end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s_dBoundSeconds));
    bool& bTold = pSpan->bTold;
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
            std::fprintf(stderr, "%s\n", TerminalText(strText).c_str());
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

CString CFileLockWait::DescribeRefusal(const CString& strWhat, const CString& strHolder, const CString& strLeft, bool bOwnRun)
{
    return strWhat + L" is held by " + strHolder + L" for longer than " + DescribeBound() + (bOwnRun ? L" (a run that hangs or was stopped?)" : L"") +
           L"; " + strLeft + L": try again when it has ended, or give a longer wait with --wait";
}

int CFileLockWait::TryLock(int fd, bool bShared)
{
    for (;;) {
        if (::flock(fd, (bShared ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0)
            return 0;
        if (errno != EINTR)
            return errno == EAGAIN ? EWOULDBLOCK : errno;
    }
}

void CFileLockWait::TellRefusedLock(int fd, const CString& strWhat, int iErr, const CString& strFileName)
{
    std::string strFile = strFileName.IsEmpty() ? PathOfDescriptor(fd) : strFileName.ToUtf8();
    if (strFile.empty())
        strFile = strWhat.ToUtf8();
    // A network file system locks only a file open for writing: a lock file this user may only read says why.
    const int iMode = ::fcntl(fd, F_GETFL);
    const char* pszReadOnly = iErr == EBADF && iMode >= 0 && (iMode & O_ACCMODE) == O_RDONLY
                                  ? "; this user may only read the file, and a network file system locks only a file open for writing"
                                  : "";
    TellOncePerProcess(strFile + "\trefused lock", "the file system refuses the lock of " + EscapeControlText(strFile) + " (" + std::strerror(iErr) +
                                                      pszReadOnly + "): this run goes on without it, and runs at the same time on the " +
                                                      strWhat.ToUtf8() + " are not kept apart");
}

bool CFileLockWait::Lock(int fd, const CString& strWhat, long* plHolder, bool bShared, SSpan* pSpan)
{
    if (plHolder)
        *plHolder = 0;
    int iRefused = 0;
    const bool bLocked = Wait(
        [&] { return strWhat; },
        [&] {
            const int iErr = TryLock(fd, bShared);
            if (iErr != 0 && iErr != EWOULDBLOCK)
                iRefused = iErr;
            return iErr == 0 || iRefused != 0;
        },
        [&] { return DescribeHolder(FindHolder(fd)); }, nullptr, pSpan);
    // Never silently: two runs that each go on without the lock may take one job number.
    if (iRefused != 0)
        TellRefusedLock(fd, strWhat, iRefused);
    if (!bLocked && plHolder)
        *plHolder = FindHolder(fd);
    return bLocked;
}

namespace {

// A folder shared by the entries of its access ACL alone (no default ACL passes them on to what is made in it):
// the lock file made in it (open as fdMade, mode given) takes those entries, as a default ACL would have given
// them, or every user the ACL lets write the folder but its maker would find the lock file closed to them. A
// file that took entries from a default ACL keeps them. The entries may let run nothing.
void GiveFolderAccessList(int fdFolder, int fdMade, mode_t mode)
{
    std::string strFolder;
    std::vector<SAccessEntry> vctFolder;
    if (CFolderCall::AccessListIn(fdFolder, ".", strFolder) != 0 || !ParseAccessList(strFolder, vctFolder))
        return;
    const auto isNamed = [](const SAccessEntry& entry) { return entry.uTag == s_uAclUser || entry.uTag == s_uAclGroup; };
    if (std::none_of(vctFolder.begin(), vctFolder.end(), isNamed))
        return;
    char abyMade[512];
    const ssize_t nMade = ::fgetxattr(fdMade, "system.posix_acl_access", abyMade, sizeof abyMade);
    std::vector<SAccessEntry> vctMade;
    if (nMade > 0 && ParseAccessList(std::string_view(abyMade, static_cast<size_t>(nMade)), vctMade) &&
        std::any_of(vctMade.begin(), vctMade.end(), isNamed))
        return;
    // In the folder's order, which is the kernel's; the owner's and everybody's are the mode's. (With an ACL the
    // folder's group bits are its mask, which the mode took for the owning group's.)
    for (SAccessEntry& entry : vctFolder) {
        entry.uPermissions = entry.uTag == s_uAclUserObject ? (mode >> 6) & 7u
                             : entry.uTag == s_uAclOther    ? mode & 7u
                                                            : entry.uPermissions & 6u;
    }
    CFolderCall::SetAccessListOpen(fdMade, AccessListBytes(vctFolder), false);
}

} // namespace

int CFileLockWait::OpenLockFile(int fdFolder, const std::string& strName, bool bCreate, std::uint64_t nMaxBytes, int* piErr)
{
    constexpr int iFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = -1;
    int iErr = 0;
    if (bCreate) {
        // Made only when missing: an existing file is opened below without O_CREAT, which a system that
        // protects other users' files in sticky folders would refuse.
        // Whoever may write into the folder may open its lock file for writing: made with that mode, and
        // given it again past this run's umask, so that no other run meets it closed to it.
        struct stat folder = {};
        const bool bFolder = ::fstat(fdFolder, &folder) == 0;
        const mode_t modeWrite = bFolder ? folder.st_mode & (S_IWGRP | S_IWOTH) : 0;
        const mode_t mode = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH | modeWrite;
        // Made nameless and given its name once its mode and group are set, where the file system can;
        // else made under its name, closed to others only as far as the umask takes bits away.
        fd = CFolderCall::OpenIn(fdFolder, ".", O_RDWR | O_TMPFILE | O_CLOEXEC, mode);
        const bool bNameless = fd >= 0;
        if (!bNameless)
            fd = CFolderCall::OpenIn(fdFolder, strName.c_str(), O_RDWR | O_CREAT | O_EXCL | iFlags, mode);
        iErr = fd < 0 ? errno : 0;
        // The folder's group, where the group may write into the folder, and the mode, however the file was made.
        auto giveFolderAccess = [&](int fdMade) {
            struct stat made = {};
            if (bFolder && (modeWrite & S_IWGRP) != 0 && ::fstat(fdMade, &made) == 0 && made.st_gid != folder.st_gid)
                (void)!::fchown(fdMade, static_cast<uid_t>(-1), folder.st_gid);
            if (::fstat(fdMade, &made) == 0 && (made.st_mode & 07777) != mode)
                ::fchmod(fdMade, mode);
            GiveFolderAccessList(fdFolder, fdMade, mode);
        };
        if (fd >= 0)
            giveFolderAccess(fd);
        if (bNameless) {
            if (CFolderCall::NameNameless(fd, fdFolder, strName.c_str()) == 0) {
                // Opened again by its name, so that the descriptor names the lock file as every other open
                // of it does (the system names a nameless file's descriptor otherwise).
                ::close(fd);
                fd = -1;
                iErr = EEXIST;
            } else {
                iErr = errno;
                ::close(fd);
                fd = -1;
                // No way to name it (no /proc): made under its name instead.
                if (iErr != EEXIST) {
                    fd = CFolderCall::OpenIn(fdFolder, strName.c_str(), O_RDWR | O_CREAT | O_EXCL | iFlags, mode);
                    iErr = fd < 0 ? errno : 0;
                    if (fd >= 0)
                        giveFolderAccess(fd);
                }
            }
        }
    }
    if (fd < 0) {
        fd = CFolderCall::OpenIn(fdFolder, strName.c_str(), O_RDWR | iFlags);
        int iOpenErr = fd < 0 ? errno : 0;
        // Another user's lock file that this one may not write: read only, which a local file system locks.
        if (fd < 0 && (iOpenErr == EACCES || iOpenErr == EPERM || iOpenErr == EROFS)) {
            fd = CFolderCall::OpenIn(fdFolder, strName.c_str(), O_RDONLY | iFlags);
            if (fd < 0 && errno != ENOENT)
                iOpenErr = errno;
        }
        // A lock file that is not there was not made for the folder's sake: that is the cause to tell.
        if (fd < 0 && !(iOpenErr == ENOENT && iErr != 0 && iErr != EEXIST))
            iErr = iOpenErr;
    }
    struct stat status = {};
    if (fd >= 0 && (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || static_cast<std::uint64_t>(status.st_size) > nMaxBytes)) {
        // A plain file, only larger than a lock file grows, is told as such: it is no link or device.
        iErr = S_ISREG(status.st_mode) ? EFBIG : ELOOP;
        ::close(fd);
        fd = -1;
    }
    // A second name of a lock file is what a snapshot of the drive made with `cp -al` leaves of every file: the lock
    // is the same lock under either name, so the file serves as it is. Nothing is written into it (see IsWritable).
    if (fd >= 0 && status.st_nlink > 1) {
        const std::string strFolder = PathOfDescriptor(fdFolder);
        const std::string strLock = strFolder.empty() ? strName : (std::filesystem::path(strFolder) / strName).string();
        TellOncePerProcess(strLock + "\tseveral names",
                           "note: lock file " + EscapeControlText(strLock) + " is one file of " + std::to_string(status.st_nlink) +
                               " names (a hard link, as a snapshot made by `cp -al` gives every file): a lock file holds no data, so "
                               "its lock is taken as it is, and nothing of this run is written into it");
    }
    if (iErr == EISDIR)
        iErr = ELOOP;
    if (piErr)
        *piErr = fd >= 0 ? 0 : iErr;
    return fd;
}

int CFileLockWait::OpenFolderLock(const CString& strFolder, bool bCreate, int* pfdFolder, int* pfdLock)
{
    *pfdFolder = -1;
    *pfdLock = -1;
    const std::filesystem::path folder = PathFromCString(strFolder);
    const int fdFolder = CFolderCall::OpenHeld(folder.empty() ? std::filesystem::path(".") : folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdFolder < 0)
        return errno;
    int iErr = 0;
    const int fdLock = OpenLockFile(fdFolder, GetFolderLockName(), bCreate, s_nMaxFolderLockBytes, &iErr);
    // A lock file planted by anybody who may write into the folder (a shared temporary folder) is not
    // followed, and one this user may not open is not forced: neither refuses the run, and the folder's own
    // lock still keeps the runs of this machine apart. Both are told, since a network share is then unguarded.
    // None made yet (nobody holds it) is no fault.
    // Named as the system names the folder, so that every way of reaching it tells it once.
    const auto lockName = [&] {
        const std::string strFolder = PathOfDescriptor(fdFolder);
        return ((strFolder.empty() ? (folder.empty() ? std::filesystem::path(".") : folder) : std::filesystem::path(strFolder)) /
                GetFolderLockName())
            .string();
    };
    struct stat there = {};
    if (fdLock < 0 && iErr != ENOENT && CFolderCall::LStatIn(fdFolder, GetFolderLockName(), there) == 0) {
        const std::string strLock = lockName();
        const std::string strWhy = iErr == ELOOP   ? std::string("it is no lock file of this program (a link, a folder or a "
                                                                 "device), which is not followed")
                                   : iErr == EFBIG ? std::string("it is a file larger than a lock file of this program grows, "
                                                                 "which is not used")
                                                   : "it cannot be opened (" + std::string(std::strerror(iErr)) + ")";
        TellOncePerProcess(strLock + "\tleft", EscapeControlText(strLock) + " is left alone: " + strWhy +
                                                   "; the folder is locked as earlier versions lock it, which a network file system does not carry");
    }
    // A lock file of another user that this one may only read is opened for reading: a local file system
    // locks it all the same, a network file system refuses (which Lock tells). Said once, since runs of other
    // machines are kept apart only where the file system carries such a lock.
    struct stat lock = {};
    const int iLockMode = fdLock >= 0 ? ::fcntl(fdLock, F_GETFL) : -1;
    if (iLockMode >= 0 && (iLockMode & O_ACCMODE) == O_RDONLY && ::fstat(fdLock, &lock) == 0) {
        const std::string strLock = lockName();
        TellOncePerProcess(strLock + "\tread only",
                           EscapeControlText(strLock) + " may only be read by this user (it belongs to " + UserText(lock.st_uid) +
                               "): the folder's lock is taken on it open for reading, which a local file system honours and a network "
                               "file system refuses (said when it does); its owner may let this user write it (chmod g+w or setfacl), "
                               "or remove it while no run works in the folder");
    }
    // No lock file otherwise: none made yet (nobody holds it), or a folder this user may not write into,
    // where the writes themselves will tell what is wrong.
    *pfdFolder = fdFolder;
    *pfdLock = fdLock;
    return 0;
}

bool CFileLockWait::LockFolder(int fdFolder, int fdLock, const CString& strWhat, long* plHolder)
{
    if (plHolder)
        *plHolder = 0;
    // Both locks within one wait: one bound for the folder, told once, whichever of them is held.
    bool bLockFileHeld = fdLock < 0;
    int iRefused = 0;
    int fdAwaited = bLockFileHeld ? fdFolder : fdLock;
    const bool bLocked = Wait(
        strWhat,
        [&] {
            if (!bLockFileHeld) {
                const int iErr = TryLock(fdLock);
                if (iErr == EWOULDBLOCK)
                    return false;
                iRefused = iErr;
                bLockFileHeld = true;
                fdAwaited = fdFolder;
            }
            // The folder's own lock, for runs of earlier versions: a refusal is no fault here.
            return TryLock(fdFolder) != EWOULDBLOCK;
        },
        [&] { return DescribeHolder(FindHolder(fdAwaited)); });
    // Never silently: two runs that each go on without the lock may take one job number.
    if (iRefused != 0)
        TellRefusedLock(fdLock, strWhat, iRefused);
    if (!bLocked && plHolder)
        *plHolder = FindHolder(fdAwaited);
    return bLocked;
}

bool CFileLockWait::ProbeFolder(const CString& strFolder, const CString& strWhat, long* plHolder)
{
    if (plHolder)
        *plHolder = 0;
    int fdFolder = -1;
    int fdLock = -1;
    // Whoever writes there will tell what is wrong with a folder that cannot be opened or a planted lock file.
    if (OpenFolderLock(strFolder, false, &fdFolder, &fdLock) != 0)
        return true;
    const bool bFree = LockFolder(fdFolder, fdLock, strWhat, plHolder);
    // Closing lets the locks go.
    if (fdLock >= 0)
        ::close(fdLock);
    ::close(fdFolder);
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

// One reading of the system's list of locks: the process that holds a write lock (any lock, with bAnyMode) of
// the file status describes, other than this one; 0 for none.
long FindHolderInListOfLocks(const struct stat& status, bool bAnyMode)
{
    // The system lists every lock with the device and inode of its file: "1: FLOCK  ADVISORY  WRITE 4711
    // 08:01:1234 0 EOF". Lines of waiters ("1: -> FLOCK ...") name no holder, and an open-file lock
    // ("OFDLCK") no process.
    FILE* pLocks = CFolderCall::OpenStreamHeld("/proc/locks", "re");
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
        if ((strKind != "FLOCK" && strKind != "POSIX") || (!bAnyMode && std::string_view(szMode) != "WRITE"))
            continue;
        if (uMajor == major(status.st_dev) && uMinor == minor(status.st_dev) && nInode == static_cast<std::uintmax_t>(status.st_ino) &&
            lPid > 0 && lPid != static_cast<long>(::getpid()))
            lHolder = lPid;
    }
    std::fclose(pLocks);
    return lHolder;
}

// The list is handed out a page at a time, and other processes' locks come and go between two pages, so
// one reading may pass over a line that stood all the while: on a busy machine (many runs locking their
// folders) the holder of a lock would then go unnamed. A few readings find it.
long FindHolderOf(const struct stat& status, bool bAnyMode = false)
{
    constexpr int iReadings = 3;
    long lHolder = 0;
    for (int i = 0; i < iReadings && lHolder == 0; ++i)
        lHolder = FindHolderInListOfLocks(status, bAnyMode);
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
    return CFolderCall::StatHeld(PathFromCString(strPath), status) == 0 ? FindHolderOf(status) : 0;
}

long CFileLockWait::FindUserOfPath(const CString& strPath)
{
    struct stat status = {};
    return CFolderCall::StatHeld(PathFromCString(strPath), status) == 0 ? FindHolderOf(status, true) : 0;
}

namespace {

// The name of the program process lPid runs, as the system gives it (at most 15 bytes); empty where it cannot be
// read. "self" for this process.
std::string ProgramNameOf(const std::string& strPid)
{
    std::string strName;
    if (CFolderCall::ReadFileHeld("/proc/" + strPid + "/comm", 64, strName) != 0)
        return std::string();
    if (!strName.empty() && strName.back() == '\n')
        strName.pop_back();
    return strName;
}

} // namespace

CString CFileLockWait::DescribeProgram(long lHolder)
{
    const std::string strName = lHolder > 0 ? ProgramNameOf(std::to_string(lHolder)) : std::string();
    if (strName.empty())
        return DescribeHolder(lHolder);
    return DescribeHolder(lHolder) + L" (" + QuotedText(CString::FromUtf8(strName)) + L")";
}

bool CFileLockWait::RunsThisProgram(long lHolder)
{
    if (lHolder <= 0)
        return false;
    const std::string strName = ProgramNameOf(std::to_string(lHolder));
    return !strName.empty() && strName == ProgramNameOf("self");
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
