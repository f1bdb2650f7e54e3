// A fault shim for tests from outside the process: loaded into the tarmex program with LD_PRELOAD, it
// stops the program at one chosen file-system call, as a kill, a stopped run or a slow disk would. The
// program itself knows nothing of it; only this library reads the variables below, and a program run
// without LD_PRELOAD never meets them.
//
//   TARMEX_SHIM_CALL    the call (or several, separated by ","; their matches count together): rename,
//                       renameat, renameat2, link, linkat, unlink, unlinkat, open, openat, mkdir,
//                       mkdirat (by the folder made), ftruncate, fsync, fdatasync, write, fwrite (a write
//                       through a C stream, which the C library passes to the system as its own write, unseen
//                       by "write": "fail:ENOSPC" there is a disk that fills while the program writes the
//                       file), read (read and pread), flock; or
//                       "create": every call that may give a name a file (an open with O_CREAT, a link
//                       or rename onto it), matched by that name only (whole, also when the call names it
//                       in a folder's descriptor), so that "after" stops the program at the first moment
//                       a file may stand under the name, however it came there
//   TARMEX_SHIM_PATH    a text the call's path must hold (either path of a rename or link; for a call
//                       on a descriptor, the path the descriptor names); empty matches every call; a text
//                       with "*" is a pattern for the whole path instead, each "*" any text ("*/out": the
//                       folder, not the files in it; "*/out/Job*.pbz.tmp-*"). A path in a folder the
//                       program holds open, a name relative to its descriptor (openat, renameat2, ...) or
//                       "/proc/self/fd/<n>/<name>", is matched as the path that folder has at the call
//                       followed by the name, so a stop set by the folder's name still meets the files
//                       made in it (and after the folder was renamed, its new name). A stop at "rename",
//                       "link", "unlink", "open" or "mkdir" also stops the call relative to a descriptor
//   TARMEX_SHIM_NTH     the matching call to stop at, counted from 1 (default 1)
//   TARMEX_SHIM_COUNT   how many matching calls, from that one on, stop (default 1): "fail:EIO" with a
//                       count of 2 refuses a call and the next one that matches, as a share that stays
//                       unreachable for a moment does
//   TARMEX_SHIM_WHEN    "before" (default) or "after" the call is made
//   TARMEX_SHIM_ACTION  "kill" (SIGKILL, as a killed run), "signal:INT", "signal:TERM" or "signal:HUP" (an
//                       interrupt, a termination that a user or a service manager sends at that moment, or
//                       the hang-up of a closed terminal), several joined by "+" ("signal:INT+TERM": one
//                       after the other), each after "stderr-gone," when stderr is first made a pipe whose
//                       reader is gone (a "| tee log" that the same Ctrl-C ended) or "stderr-full," when it is
//                       first made a full pipe whose reader reads nothing, "sleep:<ms>", "wait:<path>" (until that
//                       file exists, at most a minute, as a stopped run), or "fail:<error>" (EIO, ENOENT,
//                       ESTALE, EEXIST, EACCES, ENOSPC, EDQUOT, EINVAL, ENOSYS, EPERM, EOPNOTSUPP): the call answers -1 with
//                       that error; "before", it is not made (a refusal), "after", it was made and its reply was
//                       lost, as a network file system answers when it sends a call again after a lost reply
//                       or its server restarted; "lie": the call is not made and answers 0, as a file system
//                       or share that lies does. A signal step and a failing one may be joined by ","
//                       ("signal:TERM,fail:EIO": the signal is sent, then the call fails)
//   TARMEX_SHIM_MARK    optional: a file created (empty) when the stop is reached, so that a test knows
//                       the program stands there. In the mark and in a "wait:" path, "%n" stands for the
//                       stop's number among the TARMEX_SHIM_COUNT stops (1, 2, ...), so that a test can change
//                       a file at each of several stops in turn
//   TARMEX_SHIM_LOOKS   optional: "fail:<error>": once the stop was reached, the looks at names that follow
//                       (stat, lstat, fstatat, statx) answer -1 with that error, as a share that went away
//                       answers the look after a failed call; TARMEX_SHIM_LOOKS_COUNT: how many (default all)
//
// Independent of that stop, the shim can answer file locks as a file system other than the local one does:
//
//   TARMEX_SHIM_LOCKS       "network": an exclusive lock (flock, or fcntl's write lock) on a descriptor not
//                           open for writing answers EBADF, as a network file system does, which carries
//                           every lock as a byte-range lock; "nolock": every lock answers ENOLCK, as a file
//                           system without locks does
//   TARMEX_SHIM_LOCKS_PATH  optional: only descriptors whose path holds this text (or matches it, a
//                           pattern with "*") are answered so
//
// And the times of files as a file system of whole seconds keeps them (ext2 and ext3 with small inodes,
// FAT, some network servers):
//
//   TARMEX_SHIM_TIMES       "seconds": every stat call answers times without their part below the second
//
// And the process number a run of another machine has, which on this machine may be any process's or none:
//
//   TARMEX_SHIM_PID         a number getpid answers instead of the process's own
//
// And a real-time clock that stands apart from the machine's, as a clock stepped while a run stands, or as the
// program sees the times of a file server whose clock is behind or ahead of this machine's:
//
//   TARMEX_SHIM_CLOCK_SHIFT seconds (a whole number, "-" for behind) that clock_gettime of the real-time
//                           clock, gettimeofday and time add to what the machine's clock says
//
// Only calls the program makes itself pass through here: the C library's own use of a call (fwrite's
// write, fopen's open) does not.

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

struct SShimStop
{
    std::string strCall;
    std::string strPath;
    long lNth = 1;
    long lCount = 1;
    bool bAfter = false;
    std::string strAction;
    std::string strMark;
};

const SShimStop& Stop()
{
    static const SShimStop s_stop = [] {
        SShimStop stop;
        auto read = [](const char* pszName) {
            const char* pszValue = std::getenv(pszName);
            return std::string(pszValue ? pszValue : "");
        };
        stop.strCall = read("TARMEX_SHIM_CALL");
        stop.strPath = read("TARMEX_SHIM_PATH");
        if (const std::string strNth = read("TARMEX_SHIM_NTH"); !strNth.empty())
            stop.lNth = std::strtol(strNth.c_str(), nullptr, 10);
        if (const std::string strCount = read("TARMEX_SHIM_COUNT"); !strCount.empty())
            stop.lCount = std::strtol(strCount.c_str(), nullptr, 10);
        stop.bAfter = read("TARMEX_SHIM_WHEN") == "after";
        stop.strAction = read("TARMEX_SHIM_ACTION");
        stop.strMark = read("TARMEX_SHIM_MARK");
        return stop;
    }();
    return s_stop;
}

std::atomic<long> s_lMatches{0};
std::atomic<long> s_lStopNumber{1}; // the last stop's number among the stops, counted from 1

// path with every "%n" replaced by the number of the stop reached.
std::string NumberedPath(std::string strPath)
{
    const std::string strNumber = std::to_string(s_lStopNumber.load());
    for (size_t nAt = strPath.find("%n"); nAt != std::string::npos; nAt = strPath.find("%n", nAt + strNumber.size()))
        strPath.replace(nAt, 2, strNumber);
    return strPath;
}

// The text of the step of an action that starts with pszStep ("signal:", "fail:"), the steps joined by ","
// ("stderr-gone,signal:INT", "signal:TERM,fail:EIO"); npos where it has none.
size_t StepOf(const std::string& strAction, const char* pszStep)
{
    for (size_t nAt = 0; nAt < strAction.size();) {
        if (strAction.compare(nAt, std::strlen(pszStep), pszStep) == 0)
            return nAt + std::strlen(pszStep);
        const size_t nComma = strAction.find(',', nAt);
        if (nComma == std::string::npos)
            break;
        nAt = nComma + 1;
    }
    return std::string::npos;
}

// The error of an action with a "fail:<error>" step; 0 for any other action.
int ErrorOfAction(const std::string& strAction)
{
    const size_t nFail = StepOf(strAction, "fail:");
    if (nFail == std::string::npos)
        return 0;
    const std::string strName = strAction.substr(nFail, strAction.find(',', nFail) - nFail);
    const std::pair<const char*, int> aErrors[] = {{"EIO", EIO},       {"ENOENT", ENOENT}, {"ESTALE", ESTALE}, {"EEXIST", EEXIST},
                                                   {"EACCES", EACCES}, {"ENOSPC", ENOSPC}, {"EDQUOT", EDQUOT}, {"EINVAL", EINVAL},
                                                   {"ENOSYS", ENOSYS}, {"EPERM", EPERM},   {"EOPNOTSUPP", EOPNOTSUPP}};
    for (const auto& [pszName, iError] : aErrors) {
        if (strName == pszName)
            return iError;
    }
    return EIO;
}

int FailError()
{
    static const int s_iError = ErrorOfAction(Stop().strAction);
    return s_iError;
}

std::atomic<bool> s_bStopReached{false};
std::atomic<long> s_lLooksFailed{0};

// The error a look at a name answers now: that of TARMEX_SHIM_LOOKS once the stop was reached, else 0.
int FailedLook()
{
    static const int s_iError = [] {
        const char* pszLooks = std::getenv("TARMEX_SHIM_LOOKS");
        return pszLooks ? ErrorOfAction(pszLooks) : 0;
    }();
    static const long s_lCount = [] {
        const char* pszCount = std::getenv("TARMEX_SHIM_LOOKS_COUNT");
        return pszCount ? std::strtol(pszCount, nullptr, 10) : -1L;
    }();
    if (s_iError == 0 || !s_bStopReached)
        return 0;
    return s_lCount < 0 || s_lLooksFailed++ < s_lCount ? s_iError : 0;
}

// A look at a name: answered with the failing looks' error, else by fnReal.
template <typename TFunction>
int Look(TFunction fnReal)
{
    if (const int iErr = FailedLook(); iErr != 0) {
        errno = iErr;
        return -1;
    }
    return fnReal();
}

std::string PathOfDescriptor(int fd)
{
    char szLink[64];
    std::snprintf(szLink, sizeof szLink, "/proc/self/fd/%d", fd);
    char szPath[4096];
    const ssize_t n = ::readlink(szLink, szPath, sizeof szPath - 1);
    return n > 0 ? std::string(szPath, static_cast<size_t>(n)) : std::string();
}

// Whether the stop is at calls of this kind: TARMEX_SHIM_CALL names one, or several separated by ",". A stop
// at "rename", "link", "unlink", "open" or "mkdir" also stops the same call made relative to a folder's
// descriptor ("renameat", ...), as the program makes its calls in a folder it holds.
bool IsStopCall(const char* pszCall)
{
    const std::string& strCalls = Stop().strCall;
    std::string strCall = pszCall;
    const std::string strPlain = strCall.size() > 2 && strCall.ends_with("at") && strCall != "renameat2" ? strCall.substr(0, strCall.size() - 2) : "";
    for (size_t nAt = 0; nAt <= strCalls.size();) {
        const size_t nEnd = std::min(strCalls.find(',', nAt), strCalls.size());
        if (strCalls.compare(nAt, nEnd - nAt, strCall) == 0 || (!strPlain.empty() && strCalls.compare(nAt, nEnd - nAt, strPlain) == 0))
            return true;
        nAt = nEnd + 1;
    }
    return false;
}

// The path a call names, as the stop reads it: "/proc/self/fd/<n>" (a folder the program holds open, a
// name in it, or a file it links by its descriptor) is taken for the path that descriptor names now; any
// other path as it is given.
std::string NamedPath(const char* pszPath)
{
    static constexpr char s_szHeld[] = "/proc/self/fd/";
    constexpr size_t nHeld = sizeof s_szHeld - 1;
    if (std::strncmp(pszPath, s_szHeld, nHeld) != 0)
        return pszPath;
    const char* pszNumber = pszPath + nHeld;
    const char* pszRest = pszNumber;
    while (*pszRest >= '0' && *pszRest <= '9')
        ++pszRest;
    if (pszRest == pszNumber || (*pszRest != '\0' && *pszRest != '/'))
        return pszPath;
    const std::string strFolder = PathOfDescriptor(static_cast<int>(std::strtol(pszNumber, nullptr, 10)));
    return strFolder.empty() ? std::string(pszPath) : strFolder + pszRest;
}

// The path of a name in the folder of descriptor fdFolder, or the name itself when it stands on its own.
std::string PathInFolder(int fdFolder, const char* pszName)
{
    if (fdFolder == AT_FDCWD || pszName[0] == '/')
        return pszName;
    const std::string strFolder = PathOfDescriptor(fdFolder);
    return std::string(pszName) == "." ? strFolder : strFolder + "/" + pszName;
}

bool Matches(const char* pszCall, const char* pszPath1, const char* pszPath2 = nullptr)
{
    const SShimStop& stop = Stop();
    if (!IsStopCall(pszCall))
        return false;
    const bool bPattern = stop.strPath.find('*') != std::string::npos;
    auto holds = [&](const char* pszGiven) {
        if (!pszGiven)
            return false;
        const std::string strPath = NamedPath(pszGiven);
        return bPattern ? ::fnmatch(stop.strPath.c_str(), strPath.c_str(), 0) == 0 : strPath.find(stop.strPath) != std::string::npos;
    };
    if (!stop.strPath.empty() && !holds(pszPath1) && !holds(pszPath2))
        return false;
    const long lMatch = ++s_lMatches;
    if (lMatch < stop.lNth || lMatch >= stop.lNth + stop.lCount)
        return false;
    s_lStopNumber = lMatch - stop.lNth + 1;
    return true;
}

// Matches for a call that may give the name pszMade, in the folder of descriptor fdFolder, a file (null:
// this call does not): the stop "create" matches it by that name whole, any other stop as Matches does.
bool MatchesMaking(const char* pszCall, const char* pszPath1, const char* pszPath2, int fdFolder, const char* pszMade)
{
    if (Stop().strCall != "create")
        return Matches(pszCall, pszPath1, pszPath2);
    return pszMade && Matches("create", PathInFolder(fdFolder, pszMade).c_str());
}

struct SShimLocks
{
    bool bNetwork = false;
    bool bNoLocks = false;
    std::string strPath;
};

const SShimLocks& Locks()
{
    static const SShimLocks s_locks = [] {
        SShimLocks locks;
        const char* pszRule = std::getenv("TARMEX_SHIM_LOCKS");
        const std::string strRule = pszRule ? pszRule : "";
        locks.bNetwork = strRule == "network";
        locks.bNoLocks = strRule == "nolock";
        if (const char* pszPath = std::getenv("TARMEX_SHIM_LOCKS_PATH"))
            locks.strPath = pszPath;
        return locks;
    }();
    return s_locks;
}

int RealFcntl(int fd, int iCommand, void* pArgument)
{
    static const auto s_fn = reinterpret_cast<int (*)(int, int, ...)>(::dlsym(RTLD_NEXT, "fcntl"));
    return s_fn(fd, iCommand, pArgument);
}

// The errno the file system of the rule answers a lock of fd with; 0 to pass it on. bExclusive: an
// exclusive lock (a write lock), which a network file system grants only on a descriptor open for writing.
int RefusedLock(int fd, bool bExclusive)
{
    const SShimLocks& locks = Locks();
    if (!locks.bNetwork && !locks.bNoLocks)
        return 0;
    if (!locks.strPath.empty()) {
        const std::string strPath = PathOfDescriptor(fd);
        const bool bHolds = locks.strPath.find('*') != std::string::npos ? ::fnmatch(locks.strPath.c_str(), strPath.c_str(), 0) == 0
                                                                         : strPath.find(locks.strPath) != std::string::npos;
        if (!bHolds)
            return 0;
    }
    if (locks.bNoLocks)
        return ENOLCK;
    const int iMode = RealFcntl(fd, F_GETFL, nullptr);
    return bExclusive && iMode >= 0 && (iMode & O_ACCMODE) == O_RDONLY ? EBADF : 0;
}

// fcntl's lock commands that take or change a lock; the rule answers a lock taken, never its release.
int RefusedRecordLock(int fd, int iCommand, void* pArgument)
{
    const bool bSet = iCommand == F_SETLK || iCommand == F_SETLKW || iCommand == F_OFD_SETLK || iCommand == F_OFD_SETLKW;
    if (!bSet || !pArgument)
        return 0;
    const short sType = static_cast<const struct flock*>(pArgument)->l_type;
    return sType == F_UNLCK ? 0 : RefusedLock(fd, sType == F_WRLCK);
}

// A command of fcntl answered as the lock rule says, else passed on to fnReal.
template <typename TFunction>
int FcntlUnderRule(TFunction fnReal, int fd, int iCommand, void* pArgument)
{
    if (const int iErr = RefusedRecordLock(fd, iCommand, pArgument); iErr != 0) {
        errno = iErr;
        return -1;
    }
    return fnReal(fd, iCommand, pArgument);
}

// stderr becomes a pipe whose reader is gone, as under "2>&1 | tee log" when Ctrl-C ended tee too.
void OrphanStderr()
{
    int afd[2];
    if (::pipe(afd) != 0)
        return;
    ::close(afd[0]);
    ::dup2(afd[1], STDERR_FILENO);
    ::close(afd[1]);
}

// Makes stderr a full pipe whose reader reads nothing (a "2>&1 | less" nobody reads on): every write waits. The
// reader is kept open, never read, until the program ends.
void FillStderr()
{
    int afd[2];
    if (::pipe(afd) != 0)
        return;
    const int iFlags = ::fcntl(afd[1], F_GETFL);
    ::fcntl(afd[1], F_SETFL, iFlags | O_NONBLOCK);
    char acFill[4096];
    std::memset(acFill, 'x', sizeof acFill);
    while (::write(afd[1], acFill, sizeof acFill) > 0) {
    }
    ::fcntl(afd[1], F_SETFL, iFlags);
    ::dup2(afd[1], STDERR_FILENO);
    ::close(afd[1]);
}

// Sends the signals named in the list ("INT", "TERM", "HUP", joined by "+") one after the other, each
// delivered before the next is sent. A name followed by "@<ms>" ("INT@500") is sent that many milliseconds
// later while the program goes on, as a user presses Ctrl-C again.
void SendSignals(const std::string& strList)
{
    for (size_t nStart = 0; nStart <= strList.size();) {
        const size_t nEnd = std::min(strList.find('+', nStart), strList.size());
        const std::string strStep = strList.substr(nStart, nEnd - nStart);
        const size_t nAt = strStep.find('@');
        const std::string strName = strStep.substr(0, nAt);
        const int iSignal = strName == "INT" ? SIGINT : strName == "TERM" ? SIGTERM : strName == "HUP" ? SIGHUP
                            : strName == "QUIT" ? SIGQUIT : strName == "USR1" ? SIGUSR1 : strName == "USR2" ? SIGUSR2 : 0;
        const pid_t pid = static_cast<pid_t>(::syscall(SYS_getpid));
        if (iSignal != 0 && nAt != std::string::npos) {
            const long lMilliseconds = std::strtol(strStep.c_str() + nAt + 1, nullptr, 10);
            std::thread([pid, iSignal, lMilliseconds] {
                // The program's own thread takes the signal, as it takes one from the terminal.
                sigset_t all;
                sigfillset(&all);
                ::pthread_sigmask(SIG_BLOCK, &all, nullptr);
                std::this_thread::sleep_for(std::chrono::milliseconds(lMilliseconds));
                ::kill(pid, iSignal);
            }).detach();
        } else if (iSignal != 0) {
            ::kill(pid, iSignal);
        }
        nStart = nEnd + 1;
    }
}

void Act()
{
    const int iSavedErrno = errno;
    s_bStopReached = true;
    const SShimStop& stop = Stop();
    if (!stop.strMark.empty()) {
        const int fd = ::open(NumberedPath(stop.strMark).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0)
            ::close(fd);
    }
    if (stop.strAction == "kill") {
        ::kill(::getpid(), SIGKILL);
    } else if (const size_t nSignals = StepOf(stop.strAction, "signal:"); nSignals != std::string::npos) {
        if (stop.strAction.rfind("stderr-gone,", 0) == 0)
            OrphanStderr();
        else if (stop.strAction.rfind("stderr-full,", 0) == 0)
            FillStderr();
        SendSignals(stop.strAction.substr(nSignals, stop.strAction.find(',', nSignals) - nSignals));
    } else if (stop.strAction.rfind("sleep:", 0) == 0) {
        ::usleep(static_cast<useconds_t>(std::strtol(stop.strAction.c_str() + 6, nullptr, 10) * 1000));
    } else if (stop.strAction.rfind("wait:", 0) == 0) {
        const std::string strFile = NumberedPath(stop.strAction.substr(5));
        for (int i = 0; i < 6000 && ::access(strFile.c_str(), F_OK) != 0; ++i)
            ::usleep(10000);
    }
    errno = iSavedErrno;
}

template <typename TFunction>
TFunction Next(const char* pszName)
{
    return reinterpret_cast<TFunction>(::dlsym(RTLD_NEXT, pszName));
}

// Runs the real call with the stop before or after it. A failing stop answers -1 with its error instead:
// before the call, which is then not made, or after it, once it was made.
template <typename TCall>
auto Around(bool bMatch, TCall call)
{
    const int iFail = bMatch ? FailError() : 0;
    if (bMatch && Stop().strAction == "lie") {
        Act();
        return static_cast<decltype(call())>(0);
    }
    if (bMatch && !Stop().bAfter) {
        Act();
        if (iFail != 0) {
            errno = iFail;
            return static_cast<decltype(call())>(-1);
        }
    }
    auto result = call();
    if (bMatch && Stop().bAfter) {
        Act();
        if (iFail != 0 && result >= 0) {
            errno = iFail;
            return static_cast<decltype(call())>(-1);
        }
    }
    return result;
}

bool WholeSecondTimes()
{
    static const bool s_bSeconds = [] {
        const char* pszTimes = std::getenv("TARMEX_SHIM_TIMES");
        return pszTimes && std::string(pszTimes) == "seconds";
    }();
    return s_bSeconds;
}

// The times of a stat answer as a file system of whole seconds gives them.
int InWholeSeconds(int iResult, struct stat* pStatus)
{
    if (iResult == 0 && WholeSecondTimes()) {
        pStatus->st_atim.tv_nsec = 0;
        pStatus->st_mtim.tv_nsec = 0;
        pStatus->st_ctim.tv_nsec = 0;
    }
    return iResult;
}

// The mode an open call carries only when it may make a file.
mode_t ModeArgument(int iFlags, va_list args)
{
    return (iFlags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

// The seconds the real-time clock stands apart from the machine's (TARMEX_SHIM_CLOCK_SHIFT).
long long ClockShift()
{
    static const long long s_nShift = [] {
        const char* pszShift = std::getenv("TARMEX_SHIM_CLOCK_SHIFT");
        return pszShift ? std::strtoll(pszShift, nullptr, 10) : 0ll;
    }();
    return s_nShift;
}

} // namespace

extern "C" {

int clock_gettime(clockid_t idClock, struct timespec* pTime)
{
    static const auto s_fn = Next<int (*)(clockid_t, struct timespec*)>("clock_gettime");
    const int iResult = s_fn(idClock, pTime);
    if (iResult == 0 && (idClock == CLOCK_REALTIME || idClock == CLOCK_REALTIME_COARSE))
        pTime->tv_sec += static_cast<time_t>(ClockShift());
    return iResult;
}

int gettimeofday(struct timeval* pTime, void* pZone)
{
    static const auto s_fn = Next<int (*)(struct timeval*, void*)>("gettimeofday");
    const int iResult = s_fn(pTime, pZone);
    if (iResult == 0)
        pTime->tv_sec += static_cast<time_t>(ClockShift());
    return iResult;
}

time_t time(time_t* pTime)
{
    static const auto s_fn = Next<time_t (*)(time_t*)>("time");
    const time_t nNow = s_fn(nullptr) + static_cast<time_t>(ClockShift());
    if (pTime)
        *pTime = nNow;
    return nNow;
}

pid_t getpid()
{
    static const pid_t s_pidGiven = [] {
        const char* pszPid = std::getenv("TARMEX_SHIM_PID");
        return pszPid ? static_cast<pid_t>(std::atol(pszPid)) : 0;
    }();
    static const auto s_fn = Next<pid_t (*)()>("getpid");
    return s_pidGiven > 0 ? s_pidGiven : s_fn();
}

int rename(const char* pszOld, const char* pszNew)
{
    static const auto s_fn = Next<int (*)(const char*, const char*)>("rename");
    return Around(MatchesMaking("rename", pszOld, pszNew, AT_FDCWD, pszNew), [&] { return s_fn(pszOld, pszNew); });
}

int renameat(int fdOld, const char* pszOld, int fdNew, const char* pszNew)
{
    static const auto s_fn = Next<int (*)(int, const char*, int, const char*)>("renameat");
    return Around(MatchesMaking("renameat", PathInFolder(fdOld, pszOld).c_str(), PathInFolder(fdNew, pszNew).c_str(), fdNew, pszNew),
                  [&] { return s_fn(fdOld, pszOld, fdNew, pszNew); });
}

int renameat2(int fdOld, const char* pszOld, int fdNew, const char* pszNew, unsigned int uFlags)
{
    static const auto s_fn = Next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return Around(MatchesMaking("renameat2", PathInFolder(fdOld, pszOld).c_str(), PathInFolder(fdNew, pszNew).c_str(), fdNew, pszNew),
                  [&] { return s_fn(fdOld, pszOld, fdNew, pszNew, uFlags); });
}

int link(const char* pszOld, const char* pszNew)
{
    static const auto s_fn = Next<int (*)(const char*, const char*)>("link");
    return Around(MatchesMaking("link", pszOld, pszNew, AT_FDCWD, pszNew), [&] { return s_fn(pszOld, pszNew); });
}

int linkat(int fdOld, const char* pszOld, int fdNew, const char* pszNew, int iFlags)
{
    static const auto s_fn = Next<int (*)(int, const char*, int, const char*, int)>("linkat");
    return Around(MatchesMaking("linkat", PathInFolder(fdOld, pszOld).c_str(), PathInFolder(fdNew, pszNew).c_str(), fdNew, pszNew),
                  [&] { return s_fn(fdOld, pszOld, fdNew, pszNew, iFlags); });
}

int unlink(const char* pszPath)
{
    static const auto s_fn = Next<int (*)(const char*)>("unlink");
    return Around(Matches("unlink", pszPath), [&] { return s_fn(pszPath); });
}

int unlinkat(int fd, const char* pszPath, int iFlags)
{
    static const auto s_fn = Next<int (*)(int, const char*, int)>("unlinkat");
    return Around(Matches("unlinkat", PathInFolder(fd, pszPath).c_str()), [&] { return s_fn(fd, pszPath, iFlags); });
}

int open(const char* pszPath, int iFlags, ...)
{
    static const auto s_fn = Next<int (*)(const char*, int, ...)>("open");
    va_list args;
    va_start(args, iFlags);
    const mode_t mode = ModeArgument(iFlags, args);
    va_end(args);
    return Around(MatchesMaking("open", pszPath, nullptr, AT_FDCWD, (iFlags & O_CREAT) ? pszPath : nullptr), [&] { return s_fn(pszPath, iFlags, mode); });
}

int open64(const char* pszPath, int iFlags, ...)
{
    static const auto s_fn = Next<int (*)(const char*, int, ...)>("open64");
    va_list args;
    va_start(args, iFlags);
    const mode_t mode = ModeArgument(iFlags, args);
    va_end(args);
    return Around(MatchesMaking("open", pszPath, nullptr, AT_FDCWD, (iFlags & O_CREAT) ? pszPath : nullptr), [&] { return s_fn(pszPath, iFlags, mode); });
}

int openat(int fdDir, const char* pszPath, int iFlags, ...)
{
    static const auto s_fn = Next<int (*)(int, const char*, int, ...)>("openat");
    va_list args;
    va_start(args, iFlags);
    const mode_t mode = ModeArgument(iFlags, args);
    va_end(args);
    return Around(MatchesMaking("openat", PathInFolder(fdDir, pszPath).c_str(), nullptr, fdDir, (iFlags & O_CREAT) ? pszPath : nullptr),
                  [&] { return s_fn(fdDir, pszPath, iFlags, mode); });
}

int mkdir(const char* pszPath, mode_t mode)
{
    static const auto s_fn = Next<int (*)(const char*, mode_t)>("mkdir");
    return Around(Matches("mkdir", pszPath), [&] { return s_fn(pszPath, mode); });
}

int mkdirat(int fdDir, const char* pszPath, mode_t mode)
{
    static const auto s_fn = Next<int (*)(int, const char*, mode_t)>("mkdirat");
    const std::string strPath = IsStopCall("mkdirat") ? PathInFolder(fdDir, pszPath) : std::string();
    return Around(Matches("mkdirat", strPath.c_str()), [&] { return s_fn(fdDir, pszPath, mode); });
}

int ftruncate(int fd, off_t length)
{
    static const auto s_fn = Next<int (*)(int, off_t)>("ftruncate");
    const std::string strPath = IsStopCall("ftruncate") ? PathOfDescriptor(fd) : std::string();
    return Around(Matches("ftruncate", strPath.c_str()), [&] { return s_fn(fd, length); });
}

int fsync(int fd)
{
    static const auto s_fn = Next<int (*)(int)>("fsync");
    const std::string strPath = IsStopCall("fsync") ? PathOfDescriptor(fd) : std::string();
    return Around(Matches("fsync", strPath.c_str()), [&] { return s_fn(fd); });
}

int fdatasync(int fd)
{
    static const auto s_fn = Next<int (*)(int)>("fdatasync");
    const std::string strPath = IsStopCall("fdatasync") ? PathOfDescriptor(fd) : std::string();
    return Around(Matches("fdatasync", strPath.c_str()), [&] { return s_fn(fd); });
}

ssize_t write(int fd, const void* pData, size_t nCount)
{
    static const auto s_fn = Next<ssize_t (*)(int, const void*, size_t)>("write");
    const std::string strPath = IsStopCall("write") ? PathOfDescriptor(fd) : std::string();
    return Around(Matches("write", strPath.c_str()), [&] { return s_fn(fd, pData, nCount); });
}

size_t fwrite(const void* pData, size_t nSize, size_t nCount, FILE* pFile)
{
    static const auto s_fn = Next<size_t (*)(const void*, size_t, size_t, FILE*)>("fwrite");
    const std::string strPath = IsStopCall("fwrite") && pFile ? PathOfDescriptor(::fileno(pFile)) : std::string();
    // A refused stream write writes nothing: fwrite answers 0 items with errno set, as the C library does.
    const ssize_t nDone = Around(Matches("fwrite", strPath.c_str()), [&] { return static_cast<ssize_t>(s_fn(pData, nSize, nCount, pFile)); });
    return nDone < 0 ? 0 : static_cast<size_t>(nDone);
}

ssize_t read(int fd, void* pData, size_t nCount)
{
    static const auto s_fn = Next<ssize_t (*)(int, void*, size_t)>("read");
    const std::string strPath = IsStopCall("read") ? PathOfDescriptor(fd) : std::string();
    return Around(Matches("read", strPath.c_str()), [&] { return s_fn(fd, pData, nCount); });
}

ssize_t pread(int fd, void* pData, size_t nCount, off_t nOffset)
{
    static const auto s_fn = Next<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    const std::string strPath = IsStopCall("read") ? PathOfDescriptor(fd) : std::string();
    return Around(Matches("read", strPath.c_str()), [&] { return s_fn(fd, pData, nCount, nOffset); });
}

ssize_t pread64(int fd, void* pData, size_t nCount, off_t nOffset)
{
    static const auto s_fn = Next<ssize_t (*)(int, void*, size_t, off_t)>("pread64");
    const std::string strPath = IsStopCall("read") ? PathOfDescriptor(fd) : std::string();
    return Around(Matches("read", strPath.c_str()), [&] { return s_fn(fd, pData, nCount, nOffset); });
}

int stat(const char* pszPath, struct stat* pStatus)
{
    static const auto s_fn = Next<int (*)(const char*, struct stat*)>("stat");
    return InWholeSeconds(Look([&] { return s_fn(pszPath, pStatus); }), pStatus);
}

int stat64(const char* pszPath, struct stat64* pStatus)
{
    static const auto s_fn = Next<int (*)(const char*, struct stat64*)>("stat64");
    return InWholeSeconds(Look([&] { return s_fn(pszPath, pStatus); }), reinterpret_cast<struct stat*>(pStatus));
}

int lstat(const char* pszPath, struct stat* pStatus)
{
    static const auto s_fn = Next<int (*)(const char*, struct stat*)>("lstat");
    return InWholeSeconds(Look([&] { return s_fn(pszPath, pStatus); }), pStatus);
}

int lstat64(const char* pszPath, struct stat64* pStatus)
{
    static const auto s_fn = Next<int (*)(const char*, struct stat64*)>("lstat64");
    return InWholeSeconds(Look([&] { return s_fn(pszPath, pStatus); }), reinterpret_cast<struct stat*>(pStatus));
}

int fstat(int fd, struct stat* pStatus)
{
    static const auto s_fn = Next<int (*)(int, struct stat*)>("fstat");
    return InWholeSeconds(s_fn(fd, pStatus), pStatus);
}

int fstat64(int fd, struct stat64* pStatus)
{
    static const auto s_fn = Next<int (*)(int, struct stat64*)>("fstat64");
    return InWholeSeconds(s_fn(fd, pStatus), reinterpret_cast<struct stat*>(pStatus));
}

int fstatat(int fdDir, const char* pszPath, struct stat* pStatus, int iFlags)
{
    static const auto s_fn = Next<int (*)(int, const char*, struct stat*, int)>("fstatat");
    return InWholeSeconds(Look([&] { return s_fn(fdDir, pszPath, pStatus, iFlags); }), pStatus);
}

int fstatat64(int fdDir, const char* pszPath, struct stat64* pStatus, int iFlags)
{
    static const auto s_fn = Next<int (*)(int, const char*, struct stat64*, int)>("fstatat64");
    return InWholeSeconds(Look([&] { return s_fn(fdDir, pszPath, pStatus, iFlags); }), reinterpret_cast<struct stat*>(pStatus));
}

int statx(int fdDir, const char* pszPath, int iFlags, unsigned int uMask, struct statx* pStatus)
{
    static const auto s_fn = Next<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx");
    const int iResult = Look([&] { return s_fn(fdDir, pszPath, iFlags, uMask, pStatus); });
    if (iResult == 0 && WholeSecondTimes()) {
        pStatus->stx_atime.tv_nsec = 0;
        pStatus->stx_mtime.tv_nsec = 0;
        pStatus->stx_ctime.tv_nsec = 0;
        pStatus->stx_btime.tv_nsec = 0;
    }
    return iResult;
}

int flock(int fd, int iOperation)
{
    static const auto s_fn = Next<int (*)(int, int)>("flock");
    const std::string strPath = IsStopCall("flock") ? PathOfDescriptor(fd) : std::string();
    return Around(Matches("flock", strPath.c_str()), [&] {
        if ((iOperation & (LOCK_EX | LOCK_SH)) != 0) {
            if (const int iErr = RefusedLock(fd, (iOperation & LOCK_EX) != 0); iErr != 0) {
                errno = iErr;
                return -1;
            }
        }
        return s_fn(fd, iOperation);
    });
}

int fcntl(int fd, int iCommand, ...)
{
    va_list args;
    va_start(args, iCommand);
    void* pArgument = va_arg(args, void*);
    va_end(args);
    return FcntlUnderRule(RealFcntl, fd, iCommand, pArgument);
}

int fcntl64(int fd, int iCommand, ...)
{
    static const auto s_fn = Next<int (*)(int, int, ...)>("fcntl64");
    va_list args;
    va_start(args, iCommand);
    void* pArgument = va_arg(args, void*);
    va_end(args);
    return s_fn ? FcntlUnderRule(s_fn, fd, iCommand, pArgument) : FcntlUnderRule(RealFcntl, fd, iCommand, pArgument);
}

} // extern "C"
