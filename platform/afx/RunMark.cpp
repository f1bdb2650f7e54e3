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
#include <sys/syscall.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* s_pszTemporaryMark = ".tmp-";
constexpr size_t s_nRandomDigits = 12;
constexpr size_t s_nMaxMachineName = 64;
// The digits of the boot id a mark carries: enough to tell two starts of a machine apart.
constexpr size_t s_nBootDigits = 8;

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

// The first digits of the id the kernel gives this start of the machine; empty where it cannot be read. Never
// destroyed, as the boot id itself.
const std::string& ThisBoot()
{
    static const std::string& s_strBoot = *new std::string([] {
        const std::string& strId = ThisBootId();
        if (strId.size() < s_nBootDigits || strId.find_first_not_of("0123456789abcdef") < s_nBootDigits)
            return std::string();
        return strId.substr(0, s_nBootDigits);
    }());
    return s_strBoot;
}

// What /proc/<process>/stat tells of a process: its number as that /proc counts it, whether it ended and
// was not yet reaped (it makes nothing any more), and its start in clock ticks since the machine started.
struct SProcessStat
{
    long lPid = 0;
    bool bZombie = false;
    unsigned long long nStartTicks = 0;
};

// Reads /proc/<strProcess>/stat: false where it cannot be read (no such process, or one hidden from this user).
bool ReadProcessStat(const std::string& strProcess, SProcessStat& stat)
{
    std::string strStat;
    if (CFolderCall::ReadFileHeld("/proc/" + strProcess + "/stat", 4096, strStat) != 0)
        return false;
    // "<pid> (<name>) <state> <ppid> ...": the name may hold anything, so the fields are counted from the
    // last ")"; the start is the 22nd field.
    const size_t nNameEnd = strStat.rfind(')');
    const size_t nPidEnd = strStat.find(' ');
    if (nNameEnd == std::string::npos || nPidEnd == std::string::npos || nPidEnd == 0 || nPidEnd > 9 ||
        strStat.find_first_not_of("0123456789") != nPidEnd)
        return false;
    stat.lPid = std::stol(strStat.substr(0, nPidEnd));
    std::string_view strFields = std::string_view(strStat).substr(nNameEnd + 1);
    for (int iField = 3; iField <= 22; ++iField) {
        const size_t nBegin = strFields.find_first_not_of(' ');
        if (nBegin == std::string_view::npos)
            return false;
        strFields.remove_prefix(nBegin);
        const size_t nEnd = std::min(strFields.find(' '), strFields.size());
        const std::string_view strField = strFields.substr(0, nEnd);
        if (iField == 3)
            stat.bZombie = strField == "Z" || strField == "X";
        if (iField == 22) {
            if (strField.empty() || strField.size() > 19 || strField.find_first_not_of("0123456789") != std::string_view::npos)
                return false;
            stat.nStartTicks = 0;
            for (char c : strField)
                stat.nStartTicks = stat.nStartTicks * 10 + static_cast<unsigned long long>(c - '0');
        }
        strFields.remove_prefix(nEnd);
    }
    return true;
}

// This process's number as the kernel gives it: getpid may be answered otherwise (a test's stand-in for a run of
// another machine).
long RealPid() { return static_cast<long>(::syscall(SYS_getpid)); }

// Whether the /proc mounted here is of this process's space, so that a number of this space names its entry
// there: in a container that shows the machine's /proc it is not. Computed once.
bool IsProcOfThisSpace()
{
    static const bool s_bOurs = [] {
        SProcessStat self;
        return ReadProcessStat("self", self) && self.lPid == RealPid();
    }();
    return s_bOurs;
}

// This process's start in clock ticks since the machine started; 0 where it cannot be read.
unsigned long long OwnStartTicks()
{
    static const unsigned long long s_nStart = [] {
        SProcessStat self;
        return ReadProcessStat("self", self) ? self.nStartTicks : 0ull;
    }();
    return s_nStart;
}

// Whether this run sees every process of the machine: from its first space, where /proc is that space's and
// shows every user's processes (a /proc mounted with hidepid shows the first process to nobody but root).
bool SeesEveryProcess()
{
    static const bool s_bEvery = [] {
        SProcessStat first;
        return PidSpace() == s_nFirstPidSpace && IsProcOfThisSpace() && ReadProcessStat("1", first);
    }();
    return s_bEvery;
}

bool ParseNumber(std::string_view strDigits, size_t nMaxDigits, unsigned long long& nNumber)
{
    if (strDigits.empty() || strDigits.size() > nMaxDigits || strDigits.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    nNumber = 0;
    for (char c : strDigits)
        nNumber = nNumber * 10 + static_cast<unsigned long long>(c - '0');
    return true;
}

// Reads a run's mark "<machine>[@<space>]-<number>[.<start>.<boot>]" into run; false where strMark is none.
bool ParseMark(std::string_view strMark, CRunMark::SRun& run)
{
    const size_t nDash = strMark.rfind('-');
    if (nDash == std::string_view::npos)
        return false;
    const std::string_view strMachinePart = strMark.substr(0, nDash);
    std::string_view strProcess = strMark.substr(nDash + 1);
    CRunMark::SRun parsed;
    unsigned long long nNumber = 0;
    const size_t nDot = strProcess.find('.');
    if (!ParseNumber(strProcess.substr(0, nDot), 9, nNumber))
        return false;
    parsed.lPid = static_cast<long>(nNumber);
    if (nDot != std::string_view::npos) {
        strProcess.remove_prefix(nDot + 1);
        const size_t nBootDot = strProcess.find('.');
        if (nBootDot == std::string_view::npos || !ParseNumber(strProcess.substr(0, nBootDot), 19, parsed.nStartTicks))
            return false;
        const std::string_view strBoot = strProcess.substr(nBootDot + 1);
        if (strBoot.size() != s_nBootDigits || strBoot.find_first_not_of("0123456789abcdef") != std::string_view::npos)
            return false;
        parsed.strBoot = strBoot;
    }
    const size_t nAt = strMachinePart.find('@');
    parsed.strMachine = strMachinePart.substr(0, nAt);
    if (parsed.strMachine.empty())
        return false;
    parsed.nSpace = s_nFirstPidSpace;
    if (nAt != std::string_view::npos && !ParseNumber(strMachinePart.substr(nAt + 1), 19, parsed.nSpace))
        return false;
    parsed.strMark = strMark;
    run = std::move(parsed);
    return true;
}

std::string s_strKnownEnded; // the mark of the run a CEndedRun names; empty outside one

} // namespace

std::string CRunMark::Mark()
{
    std::string strMark = MachineMark() + "-" + std::to_string(static_cast<long>(::getpid()));
    if (OwnStartTicks() != 0 && !ThisBoot().empty())
        strMark += "." + std::to_string(OwnStartTicks()) + "." + ThisBoot();
    return strMark;
}

// "<target>.tmp-<mark>-<random>": the mark tells a later run whether the writer still lives.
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

std::optional<CRunMark::SRun> CRunMark::MakerOf(const std::string& strName, std::string& strTarget)
{
    if (strName.size() < s_nRandomDigits + 1 || strName[strName.size() - s_nRandomDigits - 1] != '-')
        return std::nullopt;
    for (size_t i = strName.size() - s_nRandomDigits; i < strName.size(); ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(strName[i])))
            return std::nullopt;
    }
    // "<target>.tmp-<machine>[@<space>]-<process>": the process part holds no "-", a machine's name may.
    const std::string_view strMarked = std::string_view(strName).substr(0, strName.size() - s_nRandomDigits - 1);
    const size_t nDash = strMarked.rfind('-');
    if (nDash == std::string_view::npos)
        return std::nullopt;
    const size_t nLead = strMarked.substr(0, nDash).rfind(s_pszTemporaryMark);
    const size_t nMarkAt = nLead + std::string_view(s_pszTemporaryMark).size();
    SRun run;
    if (nLead == std::string_view::npos || nLead == 0 || !ParseMark(strMarked.substr(nMarkAt), run))
        return std::nullopt;
    strTarget = strName.substr(0, nLead);
    return run;
}

bool CRunMark::IsOwnName(const std::string& strName, std::string& strTarget)
{
    const std::optional<SRun> maker = MakerOf(strName, strTarget);
    return maker && maker->strMark == Mark();
}

CRunMark::CEndedRun::CEndedRun(const std::string& strRun)
{
    // Only a run of this machine and space, never this one: what the system freed tells of a run here alone.
    SRun run;
    SRun own;
    if (ParseMark(strRun, run) && ParseMark(Mark(), own) && run.strMachine == own.strMachine && run.nSpace == own.nSpace &&
        run.strMark != own.strMark)
        s_strKnownEnded = run.strMark;
}

CRunMark::CEndedRun::~CEndedRun() { s_strKnownEnded.clear(); }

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

// What the kernel tells of a run's process.
enum class EProcess
{
    eAlive,          // that very process runs
    eGone,           // it is gone: no process of its number and start in its space, or its space is gone
    eEarlierStart,   // of another start of a machine of this name: of this machine before it started, or of another one
    eNumberTaken,    // a mark of an earlier version, which names no start, whose number a process has now
    eUnseenSpace,    // of a space this run cannot see into (a container's, seen from the machine's first space only)
    eUnknownSpace,   // of a space that cannot be known (its run or this one could not read its own)
    eHidden,         // its number is a process's that this user cannot look at
    eAnotherMachine, // of another machine
};

// The "NSpid:" line of /proc/<strProcess>/status: the process's number in its own space, the last one; 0
// where it cannot be read.
long InnermostPid(const std::string& strProcess)
{
    std::string strStatus;
    if (CFolderCall::ReadFileHeld("/proc/" + strProcess + "/status", 16384, strStatus) != 0)
        return 0;
    const size_t nLine = strStatus.find("\nNSpid:");
    if (nLine == std::string::npos)
        return 0;
    const size_t nEnd = std::min(strStatus.find('\n', nLine + 1), strStatus.size());
    const std::string_view strLine = std::string_view(strStatus).substr(nLine + 7, nEnd - nLine - 7);
    const size_t nLast = strLine.find_last_of(" \t");
    unsigned long long nPid = 0;
    return ParseNumber(strLine.substr(nLast == std::string_view::npos ? 0 : nLast + 1), 9, nPid) ? static_cast<long>(nPid) : 0;
}

// A run of another space of this start of the machine, looked for among every process (REQUIRES: this run sees
// every process): the process of its number in its space, begun at its start. A process found by number and
// start whose space cannot be looked at (another user's) is taken for it: two processes that began at one tick
// with one number in their spaces are not to be told apart by anything else either.
EProcess FindInOtherSpace(const CRunMark::SRun& run)
{
    std::vector<std::string> vctNames;
    if (!CFolderCall::NamesHeld("/proc", vctNames))
        return EProcess::eUnseenSpace;
    bool bEverySpaceSeen = true;
    for (const std::string& strName : vctNames) {
        if (strName.find_first_not_of("0123456789") != std::string::npos)
            continue;
        SProcessStat stat;
        if (!ReadProcessStat(strName, stat) || (run.nStartTicks != 0 && stat.nStartTicks != run.nStartTicks) || InnermostPid(strName) != run.lPid)
            continue;
        struct stat space = {};
        const bool bSpace = CFolderCall::StatNamed("/proc/" + strName + "/ns/pid", space) == 0;
        if (bSpace && static_cast<unsigned long long>(space.st_ino) != run.nSpace)
            continue;
        if (run.nStartTicks == 0) {
            // An earlier version's mark: a process of its number in its space may be its run or a later one.
            if (bSpace)
                return EProcess::eNumberTaken;
            bEverySpaceSeen = false;
            continue;
        }
        return stat.bZombie ? EProcess::eGone : EProcess::eAlive;
    }
    return bEverySpaceSeen ? EProcess::eGone : EProcess::eUnseenSpace;
}

// What the kernel tells of run's process, as far as this run can look.
EProcess ProcessOf(const CRunMark::SRun& run)
{
    if (run.strMachine != MachineName())
        return EProcess::eAnotherMachine;
    if (!run.strBoot.empty() && !ThisBoot().empty() && run.strBoot != ThisBoot())
        return EProcess::eEarlierStart;
    if (run.nSpace == 0 || PidSpace() == 0 || (!run.strBoot.empty() && ThisBoot().empty()))
        return EProcess::eUnknownSpace;
    if (run.nSpace != PidSpace())
        return SeesEveryProcess() ? FindInOtherSpace(run) : EProcess::eUnseenSpace;
    SProcessStat stat;
    if (IsProcOfThisSpace() && ReadProcessStat(std::to_string(run.lPid), stat)) {
        if (stat.bZombie)
            return EProcess::eGone;
        if (run.nStartTicks == 0)
            return EProcess::eNumberTaken;
        return stat.nStartTicks == run.nStartTicks ? EProcess::eAlive : EProcess::eGone;
    }
    // ESRCH: no such process. EPERM: it lives but belongs to another user, whose entry this /proc hides.
    if (::kill(static_cast<pid_t>(run.lPid), 0) != 0 && errno == ESRCH)
        return EProcess::eGone;
    return run.nStartTicks == 0 ? EProcess::eNumberTaken : EProcess::eHidden;
}

enum class ELock
{
    eFree,       // the look took it: nobody holds it (through this path)
    eHeld,       // another holds it
    eNotKept,    // the file system keeps no locks, or the lock could not be looked at
    eNoneToRead, // the name is no regular file that can be opened for the look (another user's)
    eMissing,    // the name is gone
};

// The sign of the lock on the file at path, and when the file was last written (for the user: its age).
ELock LookAtLock(const fs::path& path, struct timespec& written)
{
    written = {};
    // Open for writing: a network file system grants an exclusive lock only so. Not following a link and not
    // blocking: what is no regular file of ours is the caller's to name.
    const int fd = CFolderCall::OpenHeld(path, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat status = {};
    if (fd < 0) {
        if (CFolderCall::LStatHeld(path, status) != 0)
            return errno == ENOENT ? ELock::eMissing : ELock::eNoneToRead;
        written = status.st_mtim;
        return ELock::eNoneToRead;
    }
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return ELock::eNoneToRead;
    }
    written = status.st_mtim;
    const int iErr = TakeRunLock(fd);
    // Closing lets the look's own lock go at once.
    ::close(fd);
    if (iErr == 0)
        return ELock::eFree;
    return iErr == EAGAIN || iErr == EACCES ? ELock::eHeld : ELock::eNotKept;
}

// How long ago a file was last written, by this machine's clock: for the user only, never to judge a run.
std::string AgeText(const struct timespec& written)
{
    struct timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const long long nSeconds = static_cast<long long>(now.tv_sec) - static_cast<long long>(written.tv_sec);
    const long long nSpan = nSeconds < 0 ? -nSeconds : nSeconds;
    const std::string strSpan = nSpan < 120            ? std::to_string(nSpan) + " seconds"
                                : nSpan < 120 * 60     ? std::to_string(nSpan / 60) + " minutes"
                                : nSpan < 48 * 60 * 60 ? std::to_string(nSpan / 3600) + " hours"
                                                       : std::to_string(nSpan / 86400) + " days";
    return nSeconds < 0 ? "with a time " + strSpan + " ahead of this machine's clock" : strSpan + " ago";
}

// The words of a verdict "cannot tell": whose the file is, its age, why its run's end cannot be told, and where
// it can be.
CRunMark::SVerdict CannotTell(const CRunMark::SRun& run, EProcess eProcess, ELock eLock, const struct timespec& written)
{
    CRunMark::SVerdict verdict;
    const std::string strProcess = "process " + std::to_string(run.lPid);
    std::string strWho = strProcess + " of this machine";
    std::string strNotSeen;
    verdict.strTeller = "a later run of this machine";
    verdict.strWriters = "of this machine";
    switch (eProcess) {
    case EProcess::eAnotherMachine:
        strWho = strProcess + " of the machine " + run.strMachine;
        strNotSeen = "a process of another machine cannot be looked at from here";
        verdict.strTeller = "a run on the machine " + run.strMachine + " in this folder";
        verdict.strWriters = "of the machine " + run.strMachine;
        break;
    case EProcess::eEarlierStart:
        strWho = strProcess + " of a machine named " + run.strMachine + " as it ran before its last start, or of another machine of that name";
        strNotSeen = "such a process cannot be looked at from here";
        verdict.strTeller = "a run on that machine, where it is another one,";
        verdict.strWriters = "of a machine named " + run.strMachine;
        break;
    case EProcess::eUnseenSpace:
        strWho = strProcess + " of another process-number space of this machine (a container's, space " + std::to_string(run.nSpace) + ")";
        strNotSeen = "that space cannot be seen from here, only from the machine's first space";
        verdict.strTeller = "a run on this machine outside its containers";
        verdict.strWriters = "of that container";
        break;
    case EProcess::eUnknownSpace:
        strNotSeen = "the process-number space of its run or of this one cannot be known (/proc is not mounted there)";
        verdict.strTeller = "a run of this machine where /proc is mounted";
        break;
    case EProcess::eNumberTaken:
        strWho = strProcess + " of this machine, as an earlier version marked it";
        strNotSeen = "a process has that number now, which such a mark cannot tell from its run";
        verdict.strTeller = "a run after that process has ended";
        break;
    case EProcess::eHidden:
        strNotSeen = "a process of that number runs, which this user may not look at";
        verdict.strTeller = "a run of the administrator or of that process's user";
        break;
    case EProcess::eAlive:
    case EProcess::eGone: break;
    }
    const std::string strLock = eLock == ELock::eNotKept ? "the file system of its folder keeps no locks"
                                : eLock == ELock::eNoneToRead
                                    ? "it cannot be opened for a look at its lock"
                                    : "its lock is free here, as it also is where its run took it through another path to this "
                                      "folder whose locks do not meet this one's (a share mounted without them)";
    verdict.strWhy = "it was made by " + strWho + ", last written " + AgeText(written) +
                     ", and whether that run has ended cannot be told here: " + strLock + ", and " + strNotSeen;
    return verdict;
}

CRunMark::SVerdict Answer(CRunMark::ERun eRun)
{
    CRunMark::SVerdict verdict;
    verdict.eRun = eRun;
    return verdict;
}

} // namespace

CRunMark::SVerdict CRunMark::RunOf(const SRun& run, const fs::path& path)
{
    if (run.strMark == Mark())
        return Answer(ERun::eRunning);
    if (!s_strKnownEnded.empty() && run.strMark == s_strKnownEnded)
        return Answer(ERun::eEnded);
    struct timespec written = {};
    const ELock eLock = LookAtLock(path, written);
    if (eLock == ELock::eMissing)
        return Answer(ERun::eCannotTell); // nothing left to judge, nor to tell
    if (eLock == ELock::eHeld)
        return Answer(ERun::eRunning);
    const EProcess eProcess = ProcessOf(run);
    if (eProcess == EProcess::eAlive)
        return Answer(ERun::eRunning);
    // Its very process is gone by the kernel's count, whatever path its lock was taken through; a process of an
    // earlier start of the machine is gone too, but a machine of the same name may run it: there the lock tells.
    if (eProcess == EProcess::eGone || (eProcess == EProcess::eEarlierStart && eLock == ELock::eFree))
        return Answer(ERun::eEnded);
    return CannotTell(run, eProcess, eLock, written);
}

std::vector<CRunMark::SRun> CRunMark::WritersOf(const fs::path& folder, const std::string& strName, std::string& strTarget, SVerdict& verdict)
{
    verdict = Answer(ERun::eRunning);
    std::vector<SRun> vctWriters;
    strTarget = strName;
    for (std::string strInner; true; strTarget = strInner) {
        std::optional<SRun> maker = MakerOf(strTarget, strInner);
        if (!maker)
            break;
        vctWriters.push_back(std::move(*maker));
    }
    // The outermost writer made the file; while it holds its lock, the file is its own.
    if (!vctWriters.empty())
        verdict = RunOf(vctWriters.front(), folder / strName);
    return vctWriters;
}

bool CRunMark::IsOfUnknownSpace(const std::string& strName, std::string& strTarget)
{
    const std::optional<SRun> maker = MakerOf(strName, strTarget);
    return maker && maker->strMachine == MachineName() && (PidSpace() == 0 || maker->nSpace == 0);
}

bool CRunMark::IsAbandonedName(const std::string& strName, const std::string& strLead)
{
    SRun run;
    if (!strName.starts_with(strLead) || !ParseMark(std::string_view(strName).substr(strLead.size()), run))
        return false;
    return run.strMark == s_strKnownEnded || (run.strMark != Mark() && ProcessOf(run) == EProcess::eGone);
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
        SRun run;
        if (!S_ISREG(lockStatus.st_mode) || !ParseMark(folder.filename().string().substr(strLead.size()), run))
            continue; // no file this program makes: not its to judge by
        const SVerdict verdict = RunOf(run, lock);
        switch (verdict.eRun) {
        case ERun::eRunning: break;
        case ERun::eCannotTell:
            if (!verdict.strWhy.empty())
                FileSetParts::TellRunUnknown(bFolderStands ? folder : lock, verdict, FileSetParts::ELeftKind::eRunFolder);
            break;
        case ERun::eEnded:
            if (bFolderStands)
                CFolderCall::RemoveTreeNamed(folder, ec);
            if (!ec)
                CFolderCall::UnlinkHeld(lock);
            break;
        }
    }
}
