#include "afx/RunMark.h"

#include "afx/FileSetParts.h"
#include "afx/FolderCall.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* s_pszTemporaryMark = ".tmp-";
constexpr size_t s_nRandomDigits = 12;
constexpr size_t s_nMaxMachineName = 64;

// The host name as it may stand in a file name; computed once, the name does not change during a run.
const std::string& MachineName()
{
    static const std::string s_strName = [] {
        char szHost[256] = {};
        std::string strName;
        if (::gethostname(szHost, sizeof szHost - 1) == 0)
            strName = szHost;
        for (char& c : strName) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-')
                c = '_';
        }
        if (strName.size() > s_nMaxMachineName)
            strName.resize(s_nMaxMachineName);
        return strName.empty() ? std::string("unknown") : strName;
    }();
    return s_strName;
}

// The process-number space of this process: the inode of /proc/self/ns/pid, 0 when it cannot be read.
// Computed once; a process never changes its space.
unsigned long long PidSpace()
{
    static const unsigned long long s_nSpace = [] {
        struct stat status = {};
        return CFolderCall::StatNamed("/proc/self/ns/pid", status) == 0 ? static_cast<unsigned long long>(status.st_ino) : 0ull;
    }();
    return s_nSpace;
}

// The space every machine starts in has this fixed number; its runs keep the plain "<machine>" in their
// marks, as every run did before containers shared job folders.
constexpr unsigned long long s_nFirstPidSpace = 0xEFFFFFFCull;

// The machine part of this run's mark: the machine's name, followed by "@<space>" for a run in another
// process-number space (a container given the host's name): a process number means something only in
// the space that gave it. "@0" when the space is unknown, a mark no run takes for its own.
const std::string& MachineMark()
{
    static const std::string s_strMark = PidSpace() == s_nFirstPidSpace ? MachineName()
                                                                        : MachineName() + "@" + std::to_string(PidSpace());
    return s_strMark;
}

// The process whose run mark of this machine and process-number space ends strText, as
// "<lead><machine>-<digits>"; nLeadAt is where the lead begins. 0 when strText ends otherwise: no mark,
// another machine's or another space's.
long OwnProcessAtEnd(std::string_view strText, std::string_view strLead, size_t& nLeadAt)
{
    const size_t nDash = strText.rfind('-');
    if (nDash == std::string_view::npos)
        return 0;
    const std::string_view strDigits = strText.substr(nDash + 1);
    if (strDigits.empty() || strDigits.size() > 9)
        return 0;
    long lPid = 0;
    for (char c : strDigits) {
        if (c < '0' || c > '9')
            return 0;
        lPid = lPid * 10 + (c - '0');
    }
    // A run that does not know its own space cannot tell whether any process number is of its space, but for
    // its own: a name that carries this run's whole mark is this run's (a temporary name it tells the user by
    // the name it becomes).
    if (PidSpace() == 0 && lPid != static_cast<long>(::getpid()))
        return 0;
    const std::string strExpected = std::string(strLead) + MachineMark();
    const std::string_view strBefore = strText.substr(0, nDash);
    if (strBefore.size() < strExpected.size() || strBefore.substr(strBefore.size() - strExpected.size()) != strExpected)
        return 0;
    nLeadAt = strBefore.size() - strExpected.size();
    return lPid;
}

} // namespace

std::string CRunMark::Mark() { return MachineMark() + "-" + std::to_string(static_cast<long>(::getpid())); }

// "<target>.tmp-<machine>-<process id>-<random>": machine and process tell a later run whether the
// writer still lives.
fs::path CRunMark::TemporaryPathFor(const fs::path& target)
{
    // A random part keeps two writers of the same target apart, also threads of one process.
    static std::mt19937_64 s_random{std::random_device{}()};
    char szRandom[32];
    std::snprintf(szRandom, sizeof szRandom, "-%012llx", static_cast<unsigned long long>(s_random() & 0xFFFFFFFFFFFFull));
    fs::path temp = target;
    temp += s_pszTemporaryMark + CRunMark::Mark() + szRandom;
    return temp;
}

long CRunMark::WriterOf(const std::string& strName, std::string& strTarget)
{
    if (strName.size() < s_nRandomDigits + 1 || strName[strName.size() - s_nRandomDigits - 1] != '-')
        return 0;
    for (size_t i = strName.size() - s_nRandomDigits; i < strName.size(); ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(strName[i])))
            return 0;
    }
    size_t nLeadAt = 0;
    const long lPid = OwnProcessAtEnd(std::string_view(strName).substr(0, strName.size() - s_nRandomDigits - 1),
                                      s_pszTemporaryMark, nLeadAt);
    if (lPid <= 0 || nLeadAt == 0)
        return 0;
    strTarget = strName.substr(0, nLeadAt);
    return lPid;
}

namespace {

long s_lKnownEnded = 0; // the process number of the run a CEndedRun names; 0 outside one

} // namespace

CRunMark::CEndedRun::CEndedRun(const std::string& strRun)
{
    // "<machine and space>-<process id>": the part before the last "-" must be this run's.
    const std::string strOwn = Mark();
    const size_t nOwnDash = strOwn.rfind('-');
    const size_t nDash = strRun.rfind('-');
    if (nOwnDash == std::string::npos || nDash == std::string::npos || strRun.compare(0, nDash, strOwn, 0, nOwnDash) != 0 ||
        nDash != nOwnDash || nDash + 1 >= strRun.size() || strRun.size() - nDash - 1 > 18)
        return;
    long lPid = 0;
    for (size_t i = nDash + 1; i < strRun.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(strRun[i])))
            return;
        lPid = lPid * 10 + (strRun[i] - '0');
    }
    if (lPid != static_cast<long>(::getpid()))
        s_lKnownEnded = lPid;
}

CRunMark::CEndedRun::~CEndedRun() { s_lKnownEnded = 0; }

namespace {

// A process whose start is read this much after a file's making may still have made it: its start is counted
// in clock ticks, and a file's time may stand a moment behind the clock that made it.
constexpr long long s_nStartSlackNanoseconds = 50'000'000;

long long Nanoseconds(const struct timespec& time) { return static_cast<long long>(time.tv_sec) * 1'000'000'000 + time.tv_nsec; }

// When process lPid began, in nanoseconds of the real clock, as its entry under /proc tells (its start in
// clock ticks since the machine started), and in bZombie whether it is one that ended and was not yet reaped,
// which makes nothing any more; false where that cannot be read.
bool ProcessStart(long lPid, long long& nStarted, bool& bZombie)
{
    bZombie = false;
    std::string strStat;
    if (CFolderCall::ReadFileHeld("/proc/" + std::to_string(lPid) + "/stat", 4096, strStat) != 0)
        return false;
    // "<pid> (<name>) <state> <ppid> ...": the name may hold anything, so the fields are counted from the
    // last ")"; the start is the 22nd field.
    const size_t nNameEnd = strStat.rfind(')');
    if (nNameEnd == std::string::npos)
        return false;
    std::string_view strFields = std::string_view(strStat).substr(nNameEnd + 1);
    unsigned long long nTicks = 0;
    for (int iField = 3; iField <= 22; ++iField) {
        const size_t nBegin = strFields.find_first_not_of(' ');
        if (nBegin == std::string_view::npos)
            return false;
        strFields.remove_prefix(nBegin);
        const size_t nEnd = std::min(strFields.find(' '), strFields.size());
        const std::string_view strField = strFields.substr(0, nEnd);
        if (iField == 3)
            bZombie = strField == "Z" || strField == "X";
        if (iField == 22) {
            if (strField.empty() || strField.size() > 19 || strField.find_first_not_of("0123456789") != std::string_view::npos)
                return false;
            for (char c : strField)
                nTicks = nTicks * 10 + static_cast<unsigned long long>(c - '0');
        }
        strFields.remove_prefix(nEnd);
    }
    const long lTicksPerSecond = ::sysconf(_SC_CLK_TCK);
    struct timespec now = {};
    struct timespec sinceBoot = {};
    if (lTicksPerSecond <= 0 || ::clock_gettime(CLOCK_REALTIME, &now) != 0 || ::clock_gettime(CLOCK_BOOTTIME, &sinceBoot) != 0)
        return false;
    const long long nStartSinceBoot = static_cast<long long>(nTicks / static_cast<unsigned long long>(lTicksPerSecond)) * 1'000'000'000 +
                                      static_cast<long long>(nTicks % static_cast<unsigned long long>(lTicksPerSecond)) * 1'000'000'000 / lTicksPerSecond;
    nStarted = Nanoseconds(now) - (Nanoseconds(sinceBoot) - nStartSinceBoot);
    return true;
}

// The sign of the process: whether process lPid of this machine and space may be the run that made a file
// made at nMade (nanoseconds of the real clock; 0 where the making is not known). It may while it lives and
// did not begin after the file was made: a process that began later got the number of one that ended. One
// whose start cannot be read (another user's, where /proc hides it) may, while it lives.
bool ProcessMayHaveMade(long lPid, long long nMade)
{
    if (lPid <= 0)
        return false;
    if (lPid == static_cast<long>(::getpid()))
        return true;
    // ESRCH: no such process. EPERM: it lives but belongs to another user.
    if (::kill(static_cast<pid_t>(lPid), 0) != 0 && errno == ESRCH)
        return false;
    long long nStarted = 0;
    bool bZombie = false;
    if (!ProcessStart(lPid, nStarted, bZombie))
        return true;
    return !bZombie && (nMade == 0 || nStarted <= nMade + s_nStartSlackNanoseconds);
}

// When a file was made, as its status tells: its birth where the file system keeps one, else the earliest of
// its change and modification times, which are never before it. A file system of whole seconds may have cut
// up to a second off.
long long MadeAt(const struct statx& status)
{
    const auto nanoseconds = [](const struct statx_timestamp& time) {
        return static_cast<long long>(time.tv_sec) * 1'000'000'000 + time.tv_nsec + (time.tv_nsec == 0 ? 999'999'999 : 0);
    };
    if ((status.stx_mask & STATX_BTIME) != 0 && status.stx_btime.tv_sec != 0)
        return nanoseconds(status.stx_btime);
    return std::min(nanoseconds(status.stx_mtime), nanoseconds(status.stx_ctime));
}

} // namespace

namespace {

// The files this run holds a lock on, by device and inode, each with the descriptor that holds it.
struct SHold
{
    unsigned long long nDevice = 0;
    unsigned long long nInode = 0;
    int fd = -1;
};
std::mutex s_mutexHolds;
std::vector<SHold> s_vctHolds;
// A run holds the files it makes for a while, a few at once; a run that makes many in turn (a filter over
// many job files) lets each go when it takes its name. The bound keeps a run that forgets one from running
// out of descriptors: the oldest hold goes first.
constexpr size_t s_nMaxHolds = 512;

// The run's lock is a write lock on one byte far beyond any file of this program, held on the open file
// (not the process): the program's other locks lock whole files with flock, and a name that is a second name
// of such a file (a settings file linked aside) must not look like a live run's for their sake.
constexpr off_t s_nRunLockByte = 0x7ffffff0;

// Takes the run's lock on fd without waiting: 0, or the errno (EAGAIN while another description holds it).
int TakeRunLock(int fd)
{
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = s_nRunLockByte;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 0 : errno;
}

} // namespace

void CRunMark::HoldWhileRunning(int fd)
{
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return;
    // A descriptor of its own: the caller closes its one when the file is written, the lock stays with this.
    const int fdHold = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (fdHold < 0)
        return;
    if (TakeRunLock(fdHold) != 0) {
        ::close(fdHold);
        return;
    }
    const std::lock_guard<std::mutex> lock(s_mutexHolds);
    if (s_vctHolds.size() >= s_nMaxHolds) {
        ::close(s_vctHolds.front().fd);
        s_vctHolds.erase(s_vctHolds.begin());
    }
    s_vctHolds.push_back({static_cast<unsigned long long>(status.st_dev), static_cast<unsigned long long>(status.st_ino), fdHold});
}

void CRunMark::Release(unsigned long long nDevice, unsigned long long nInode)
{
    const std::lock_guard<std::mutex> lock(s_mutexHolds);
    std::erase_if(s_vctHolds, [&](const SHold& hold) {
        if (hold.nDevice != nDevice || hold.nInode != nInode)
            return false;
        ::close(hold.fd);
        return true;
    });
}

void CRunMark::ReleaseAt(const fs::path& path)
{
    struct stat status = {};
    if (CFolderCall::LStatHeld(path, status) == 0 && S_ISREG(status.st_mode))
        Release(status.st_dev, status.st_ino);
}

namespace {

enum class ELock
{
    eFree,     // the look took it: nobody holds it
    eHeld,     // another holds it
    eNotKept,  // the file system keeps no locks, or the lock could not be looked at
    eNoneToRead, // the name is no regular file that can be opened for the look (another user's, gone)
};

// The sign of the lock on the file at path, and in nMade when the file was made (0 where that cannot be read).
ELock LookAtLock(const fs::path& path, long long& nMade)
{
    nMade = 0;
    // Open for writing: a network file system grants an exclusive lock only so. Not following a link and not
    // blocking: what is no regular file of ours is the caller's to name.
    const int fd = CFolderCall::OpenHeld(path, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct statx status = {};
    if (fd < 0) {
        const int fdPath = CFolderCall::OpenHeld(path, O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (fdPath >= 0) {
            if (CFolderCall::StatOpen(fdPath, STATX_TYPE | STATX_MTIME | STATX_CTIME | STATX_BTIME, status) == 0)
                nMade = MadeAt(status);
            ::close(fdPath);
        }
        return ELock::eNoneToRead;
    }
    if (CFolderCall::StatOpen(fd, STATX_TYPE | STATX_MTIME | STATX_CTIME | STATX_BTIME, status) != 0 || !S_ISREG(status.stx_mode)) {
        ::close(fd);
        return ELock::eNoneToRead;
    }
    nMade = MadeAt(status);
    const int iErr = TakeRunLock(fd);
    // Closing lets the look's own lock go at once.
    ::close(fd);
    if (iErr == 0)
        return ELock::eFree;
    return iErr == EAGAIN || iErr == EACCES ? ELock::eHeld : ELock::eNotKept;
}

} // namespace

CRunMark::ERun CRunMark::RunOf(long lPid, const fs::path& path)
{
    if (lPid == static_cast<long>(::getpid()))
        return ERun::eRunning;
    if (lPid != 0 && lPid == s_lKnownEnded)
        return ERun::eEnded;
    long long nMade = 0;
    const ELock eLock = LookAtLock(path, nMade);
    if (eLock == ELock::eHeld || ProcessMayHaveMade(lPid, nMade))
        return ERun::eRunning;
    // A name that cannot be opened for the look holds no lock of ours to read: its process told, and whether
    // such a name may be taken is the caller's judgement.
    return eLock == ELock::eNotKept ? ERun::eCannotTell : ERun::eEnded;
}

int CRunMark::MakeHeld(const fs::path& path, int iFlags, mode_t mode)
{
    // Where the file system has no nameless files (a network file system), or no way to name one (no /proc):
    // made under its name and held at once.
    auto makeNamed = [&] {
        const int fd = CFolderCall::OpenHeld(path, iFlags | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
        if (fd >= 0)
            HoldWhileRunning(fd);
        return fd;
    };
    const int fdNameless = CFolderCall::OpenNamelessBeside(path, O_RDWR | O_CLOEXEC, mode);
    if (fdNameless < 0)
        return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? makeNamed() : -1;
    HoldWhileRunning(fdNameless);
    struct stat made = {};
    ::fstat(fdNameless, &made);
    const int iNamed = CFolderCall::NameNamelessAt(fdNameless, path) == 0 ? 0 : errno;
    ::close(fdNameless);
    if (iNamed != 0) {
        Release(made.st_dev, made.st_ino);
        errno = iNamed;
        return iNamed == ENOENT ? makeNamed() : -1;
    }
    // Opened again by its name, so that the descriptor names the file as every other open of it does (the
    // system names a nameless file's descriptor otherwise); the hold stays with the file.
    const int fd = CFolderCall::OpenHeld(path, (iFlags & ~(O_CREAT | O_EXCL | O_TRUNC)) | O_NOFOLLOW);
    struct stat status = {};
    if (fd >= 0 && ::fstat(fd, &status) == 0 && status.st_dev == made.st_dev && status.st_ino == made.st_ino)
        return fd;
    const int iErr = fd >= 0 ? EEXIST : errno;
    if (fd >= 0)
        ::close(fd);
    Release(made.st_dev, made.st_ino);
    errno = iErr;
    return -1;
}

namespace {

constexpr const char* s_pszRunFolderLock = ".run";

fs::path RunFolderLock(const fs::path& folder)
{
    fs::path lock = folder;
    lock += s_pszRunFolderLock;
    return lock;
}

} // namespace

int CRunMark::MakeRunFolder(const fs::path& folder)
{
    // The lock first: a folder of this version never stands without the file that tells whether its run lives.
    const fs::path lock = RunFolderLock(folder);
    std::error_code ec;
    if (!CFolderCall::MakeFoldersHeld(folder.parent_path(), ec) || ec)
        return ec ? ec.value() : ENOENT;
    const int fd = MakeHeld(lock, O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    ::close(fd);
    // A folder of this name without its lock file is what an earlier version's run of the same mark left.
    CFolderCall::RemoveTreeNamed(folder, ec);
    if (!CFolderCall::MakeFoldersHeld(folder, ec) || ec) {
        const int iErr = ec ? ec.value() : EEXIST;
        EndRunFolder(folder);
        return iErr;
    }
    return 0;
}

void CRunMark::EndRunFolder(const fs::path& folder)
{
    const fs::path lock = RunFolderLock(folder);
    struct stat status = {};
    if (CFolderCall::LStatNamed(lock, status) != 0)
        return;
    CFolderCall::UnlinkHeld(lock);
    Release(status.st_dev, status.st_ino);
}

void CRunMark::RemoveAbandonedRunFolders(const fs::path& base, const std::string& strLead)
{
    std::vector<std::string> vctNames;
    CFolderCall::NamesHeld(base, vctNames);
    for (const std::string& strName : vctNames) {
        if (!strName.starts_with(strLead) || strName.size() == strLead.size())
            continue;
        const bool bLock = FileSetParts::EndsWith(strName, s_pszRunFolderLock);
        const fs::path folder = base / (bLock ? strName.substr(0, strName.size() - std::string_view(s_pszRunFolderLock).size()) : strName);
        const fs::path lock = RunFolderLock(folder);
        struct stat lockStatus = {};
        const bool bLockStands = CFolderCall::LStatNamed(lock, lockStatus) == 0;
        struct stat folderStatus = {};
        const bool bFolderStands = CFolderCall::LStatNamed(folder, folderStatus) == 0;
        // Each pair once: from its folder, or from its lock where the folder is gone.
        if (bLock && bFolderStands)
            continue;
        std::error_code ec;
        if (!bLockStands) {
            // An earlier version's folder: its run mark is all that tells.
            if (IsAbandonedName(strName, strLead))
                CFolderCall::RemoveTreeNamed(folder, ec);
            continue;
        }
        if (!S_ISREG(lockStatus.st_mode))
            continue; // no file this program makes: not its to judge by
        // The process its mark names, where the mark is of this machine and space (another's tells by its lock
        // alone).
        size_t nLeadAt = 0;
        const long lPid = OwnProcessAtEnd(folder.filename().string(), strLead, nLeadAt);
        switch (RunOf(nLeadAt == 0 ? lPid : 0, lock)) {
        case ERun::eRunning: break;
        case ERun::eCannotTell: FileSetParts::TellNoLocks(bFolderStands ? folder : lock); break;
        case ERun::eEnded:
            if (bFolderStands)
                CFolderCall::RemoveTreeNamed(folder, ec);
            if (!ec)
                CFolderCall::UnlinkHeld(lock);
            break;
        }
    }
}

std::vector<long> CRunMark::EndedWritersOf(const fs::path& folder, const std::string& strName, std::string& strTarget, bool* pbCannotTell)
{
    std::vector<long> vctWriters;
    strTarget = strName;
    for (std::string strInner; true; strTarget = strInner) {
        const long lPid = WriterOf(strTarget, strInner);
        if (lPid <= 0)
            break;
        vctWriters.push_back(lPid);
    }
    if (vctWriters.empty())
        return vctWriters;
    // The outermost writer made the file; while it holds its lock, the file is its own. This run's own number
    // is its own, and a run a caller knows ended by what the system freed with it has ended.
    const ERun eRun = RunOf(vctWriters.front(), folder / strName);
    if (eRun == ERun::eCannotTell && pbCannotTell)
        *pbCannotTell = true;
    if (eRun != ERun::eEnded)
        vctWriters.clear();
    return vctWriters;
}

bool CRunMark::IsOfUnknownSpace(const std::string& strName, std::string& strTarget)
{
    // "<target>.tmp-<machine>[@<space>]-<process id>-<random>"
    const size_t nMark = strName.rfind(s_pszTemporaryMark);
    if (nMark == std::string::npos || strName.size() < s_nRandomDigits + 1 || strName[strName.size() - s_nRandomDigits - 1] != '-')
        return false;
    const std::string strMark = strName.substr(nMark + std::string_view(s_pszTemporaryMark).size(),
                                               strName.size() - s_nRandomDigits - 1 - nMark - std::string_view(s_pszTemporaryMark).size());
    const size_t nDash = strMark.rfind('-');
    if (nDash == std::string::npos || nDash + 1 == strMark.size() ||
        strMark.find_first_not_of("0123456789", nDash + 1) != std::string::npos)
        return false;
    const std::string strMachine = strMark.substr(0, nDash);
    const size_t nAt = strMachine.find('@');
    if (strMachine.substr(0, nAt) != MachineName())
        return false;
    strTarget = strName.substr(0, nMark);
    return PidSpace() == 0 || (nAt != std::string::npos && strMachine.substr(nAt + 1) == "0");
}

bool CRunMark::IsAbandonedName(const std::string& strName, const std::string& strLead)
{
    size_t nLeadAt = 0;
    const long lPid = OwnProcessAtEnd(strName, strLead, nLeadAt);
    if (lPid <= 0 || nLeadAt != 0)
        return false;
    return lPid == s_lKnownEnded || !ProcessMayHaveMade(lPid, 0);
}
