#include "HostProgramRun.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <sched.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

extern char** environ;

namespace {

// How long a run may stand before the test kills it and fails naming it. A sanitizer build runs several
// times slower; every run of the suite ends well within either bound.
#if defined(__SANITIZE_ADDRESS__)
constexpr int s_iDefaultRunBoundSeconds = 900;
#else
constexpr int s_iDefaultRunBoundSeconds = 240;
#endif
int s_iRunBoundSeconds = s_iDefaultRunBoundSeconds;
// Where not empty, the bound counts from the moment this file stands (the program reached a point the test
// waits for), and the default bound guards the wait for it.
std::filesystem::path s_pathBoundFrom;

// The program runs under the measuring runner, a small static program spawned from here: a program forked from
// this process would be measured with the pages this process holds (the system counts those a process had
// before its exec into its peak). The runner tells the peak on its descriptor 3.
constexpr int s_fdPeakInRunner = 3;

// A run of the measuring runner made ready before any fork: its argument and environment texts with their
// pointers, and what its descriptors are. A child forked from a process with threads may only do
// async-signal-safe work before it execs (a lock another thread held at the fork is never let go there), so
// all that allocates is done here, in the test process, and the child only spawns.
class CPreparedRun
{
public:
    CPreparedRun(const std::vector<std::string>& vctArguments, const std::filesystem::path& folder,
                 const std::vector<std::string>& vctEnvironment, std::uint64_t nAddressSpaceBytes)
        : m_strCommand("tarmex")
    {
        m_vctArgv = {TARMEX_MEASURED_RUN_PATH, std::to_string(s_fdPeakInRunner), std::to_string(nAddressSpaceBytes), TARMEX_CLI_PATH};
        m_vctArgv.insert(m_vctArgv.end(), vctArguments.begin(), vctArguments.end());
        for (const std::string& str : vctArguments)
            m_strCommand += " " + str;
        for (std::string& str : m_vctArgv)
            m_vctArgvPointers.push_back(str.data());
        m_vctArgvPointers.push_back(nullptr);

        // This process's environment with the run's own variables in place of those of the same name, a later
        // one of the run's in place of an earlier (a test may give its own data folder). No run writes the home
        // of the user running the tests: its per-user data folder is the test's unless the test names another.
        auto nameOf = [](const std::string& strVariable) { return strVariable.substr(0, strVariable.find('=')); };
        std::vector<std::string> vctOwn;
        for (const std::string& strVariable : vctEnvironment) {
            std::erase_if(vctOwn, [&](const std::string& strOwn) { return nameOf(strOwn) == nameOf(strVariable); });
            vctOwn.push_back(strVariable);
        }
        if (std::none_of(vctOwn.begin(), vctOwn.end(), [&](const std::string& strOwn) { return nameOf(strOwn) == "XDG_DATA_HOME"; }))
            vctOwn.insert(vctOwn.begin(), "XDG_DATA_HOME=" + (folder / "data-home").string());
        for (char** ppsz = environ; *ppsz; ++ppsz) {
            const std::string strVariable = *ppsz;
            if (std::none_of(vctOwn.begin(), vctOwn.end(), [&](const std::string& strOwn) { return nameOf(strOwn) == nameOf(strVariable); }))
                m_vctVariables.push_back(strVariable);
        }
        m_vctVariables.insert(m_vctVariables.end(), vctOwn.begin(), vctOwn.end());
        for (std::string& str : m_vctVariables)
            m_vctEnvp.push_back(str.data());
        m_vctEnvp.push_back(nullptr);

        m_strOut = (folder / "program-stdout.txt").string();
        m_strErr = (folder / "program-stderr.txt").string();
        posix_spawn_file_actions_init(&m_actions);
        posix_spawnattr_init(&m_attributes);
        posix_spawn_file_actions_addopen(&m_actions, 0, "/dev/null", O_RDONLY, 0);
    }
    ~CPreparedRun()
    {
        posix_spawn_file_actions_destroy(&m_actions);
        posix_spawnattr_destroy(&m_attributes);
    }
    CPreparedRun(const CPreparedRun&) = delete;
    CPreparedRun& operator=(const CPreparedRun&) = delete;

    // stdout to the folder's file, or to fd (a pipe, /dev/full).
    void StdoutToFile() { posix_spawn_file_actions_addopen(&m_actions, 1, m_strOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644); }
    void StdoutTo(int fd) { posix_spawn_file_actions_adddup2(&m_actions, fd, 1); }
    void StdoutToPath(const char* pszPath) { posix_spawn_file_actions_addopen(&m_actions, 1, pszPath, O_WRONLY, 0); }
    // stderr to the folder's file, and the runner's peak to fd, or to nowhere where fd is -1.
    void StderrAndPeak(int fd)
    {
        posix_spawn_file_actions_addopen(&m_actions, 2, m_strErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0)
            posix_spawn_file_actions_adddup2(&m_actions, fd, s_fdPeakInRunner);
        else
            posix_spawn_file_actions_addopen(&m_actions, s_fdPeakInRunner, "/dev/null", O_WRONLY, 0);
    }
    // The runner, and the program under it, in a process group of their own, so that a run past its bound is
    // killed whole.
    void InGroupOfItsOwn()
    {
        posix_spawnattr_setpgroup(&m_attributes, 0);
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETPGROUP);
    }

    // Async-signal-safe: allocates nothing.
    int Spawn(pid_t& pid) const
    {
        return ::posix_spawn(&pid, m_vctArgvPointers[0], &m_actions, &m_attributes, m_vctArgvPointers.data(), m_vctEnvp.data());
    }

    const std::string& Command() const { return m_strCommand; }
    const std::string& OutPath() const { return m_strOut; }
    const std::string& ErrPath() const { return m_strErr; }

private:
    std::vector<std::string> m_vctArgv;
    std::vector<char*> m_vctArgvPointers;
    std::vector<std::string> m_vctVariables;
    std::vector<char*> m_vctEnvp;
    std::string m_strOut;
    std::string m_strErr;
    std::string m_strCommand; // the program's command line, as a failing test names it
    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;
};

// How a wait for a run ended.
enum class EWaited
{
    eEnded,          // the process ended by itself
    eBoundPassed,    // it still ran when the bound passed
    eMarkNeverStood, // the file the bound counts from never stood within the default bound
    eFailed,         // the wait itself failed
};

// Waits for the process pid within iSeconds, counted in steps of 10 ms from the start or, where pathFrom is
// given, from the moment that file stands (a mark the fault shim leaves at its stop), the wait for it guarded by
// the default run bound: so that no bound is spent on how fast a loaded machine gets to the point a test is about.
EWaited WaitCounted(pid_t pid, int& iStatus, int iSeconds, const std::filesystem::path& pathFrom)
{
    bool bCounting = pathFrom.empty();
    long lLimit = (bCounting ? iSeconds : s_iDefaultRunBoundSeconds) * 100L;
    for (long lWaited = 0; lWaited < lLimit; ++lWaited) {
        const pid_t pidEnded = ::waitpid(pid, &iStatus, WNOHANG);
        if (pidEnded == pid)
            return EWaited::eEnded;
        if (pidEnded < 0)
            return EWaited::eFailed;
        std::error_code ec;
        if (!bCounting && std::filesystem::exists(pathFrom, ec)) {
            bCounting = true;
            lWaited = 0;
            lLimit = iSeconds * 100L;
        }
        ::usleep(10000);
    }
    return bCounting ? EWaited::eBoundPassed : EWaited::eMarkNeverStood;
}

// Waits for the process pid, the leader of its own process group, within the run's bound. A run past it is
// killed with its whole group, and the test fails naming it. True where pid ended by itself.
bool WaitWithinBound(pid_t pid, int& iStatus, const std::string& strCommand)
{
    const EWaited eWaited = WaitCounted(pid, iStatus, s_iRunBoundSeconds, s_pathBoundFrom);
    if (eWaited == EWaited::eEnded)
        return true;
    if (eWaited == EWaited::eFailed)
        return false;
    ::kill(-pid, SIGKILL);
    ::waitpid(pid, &iStatus, 0);
    if (s_pathBoundFrom.empty())
        ADD_FAILURE() << strCommand << ": still running " << s_iRunBoundSeconds << " s after its start; killed";
    else if (eWaited == EWaited::eBoundPassed)
        ADD_FAILURE() << strCommand << ": still running " << s_iRunBoundSeconds << " s after " << s_pathBoundFrom.string()
                      << " stood; killed";
    else
        ADD_FAILURE() << strCommand << ": " << s_pathBoundFrom.string() << " never stood within " << s_iDefaultRunBoundSeconds
                      << " s of its start; killed";
    return false;
}

// The mark the fault shim leaves at its stop, where the run's environment names one (TARMEX_SHIM_MARK); empty
// otherwise.
std::filesystem::path ShimMarkOf(const std::vector<std::string>& vctEnvironment)
{
    static const std::string s_strName = "TARMEX_SHIM_MARK=";
    std::filesystem::path pathMark;
    for (const std::string& strVariable : vctEnvironment)
        if (strVariable.starts_with(s_strName))
            pathMark = strVariable.substr(s_strName.size());
    return pathMark;
}

} // namespace

CRunBoundScope::CRunBoundScope(int iSeconds, const std::filesystem::path& pathFrom) : m_iBefore(s_iRunBoundSeconds)
{
    s_iRunBoundSeconds = iSeconds;
    s_pathBoundFrom = pathFrom;
}

CRunBoundScope::~CRunBoundScope()
{
    s_iRunBoundSeconds = m_iBefore;
    s_pathBoundFrom.clear();
}

SHostProgramRun RunHostProgram(const std::vector<std::string>& vctArguments, const std::filesystem::path& folder,
                               const std::vector<std::string>& vctEnvironment)
{
    return RunHostProgram(vctArguments, folder, vctEnvironment, 0);
}

SHostProgramRun RunHostProgram(const std::vector<std::string>& vctArguments, const std::filesystem::path& folder,
                               const std::vector<std::string>& vctEnvironment, std::uint64_t nAddressSpaceBytes)
{
    return RunHostProgramWithStdout(vctArguments, folder, EStdout::eFile, vctEnvironment, nAddressSpaceBytes);
}

SHostProgramRun RunHostProgramWithStdout(const std::vector<std::string>& vctArguments, const std::filesystem::path& folder,
                                         EStdout eStdout, const std::vector<std::string>& vctEnvironment,
                                         std::uint64_t nAddressSpaceBytes)
{
    CPreparedRun prepared(vctArguments, folder, vctEnvironment, nAddressSpaceBytes);
    prepared.InGroupOfItsOwn();
    SHostProgramRun run;
    int fdPipe = -1;
    int fdUnread = -1; // the reader of a full pipe, which reads nothing
    if (eStdout == EStdout::eFile) {
        prepared.StdoutToFile();
    } else if (eStdout == EStdout::eFullDisk) {
        prepared.StdoutToPath("/dev/full");
    } else if (eStdout == EStdout::eFullPipe) {
        int afdPipe[2];
        if (::pipe2(afdPipe, O_CLOEXEC) != 0)
            return run;
        // Filled while it does not wait, then handed over as a pipe whose writes wait.
        const int iFlags = ::fcntl(afdPipe[1], F_GETFL);
        ::fcntl(afdPipe[1], F_SETFL, iFlags | O_NONBLOCK);
        const std::string strFill(4096, 'x');
        while (::write(afdPipe[1], strFill.data(), strFill.size()) > 0) {
        }
        ::fcntl(afdPipe[1], F_SETFL, iFlags);
        fdUnread = afdPipe[0];
        fdPipe = afdPipe[1];
        prepared.StdoutTo(fdPipe);
    } else {
        // A pipe whose reader is gone before the program starts.
        int afdPipe[2];
        if (::pipe2(afdPipe, O_CLOEXEC) != 0)
            return run;
        ::close(afdPipe[0]);
        fdPipe = afdPipe[1];
        prepared.StdoutTo(fdPipe);
    }
    int afdPeak[2] = {-1, -1};
    const bool bPeak = ::pipe2(afdPeak, O_CLOEXEC) == 0;
    prepared.StderrAndPeak(bPeak ? afdPeak[1] : -1);
    pid_t pid = -1;
    const int iSpawned = bPeak ? prepared.Spawn(pid) : -1;
    if (fdPipe >= 0)
        ::close(fdPipe);
    if (bPeak)
        ::close(afdPeak[1]);
    if (iSpawned != 0) {
        if (bPeak)
            ::close(afdPeak[0]);
        if (fdUnread >= 0)
            ::close(fdUnread);
        return run;
    }
    int iStatus = 0;
    if (fdUnread >= 0) {
        // The pipe's bound counts from the shim's stop where the run has one: the test is about what the program
        // does from there, and a sanitizer build on a loaded machine may spend many seconds getting to it.
        const EWaited eWaited = WaitCounted(pid, iStatus, 10, ShimMarkOf(vctEnvironment));
        pid_t pidEnded = eWaited == EWaited::eEnded ? pid : eWaited == EWaited::eFailed ? -1 : 0;
        run.bOverran = eWaited == EWaited::eBoundPassed || eWaited == EWaited::eMarkNeverStood;
        // Its reader goes: a run still waiting on the pipe has its write fail, and ends. One that waits on
        // something else (a stderr of its own that takes nothing) is killed after a further bound, so that
        // the test fails rather than waits for ever.
        ::close(fdUnread);
        for (int i = 0; run.bOverran && i < 500 && (pidEnded = ::waitpid(pid, &iStatus, WNOHANG)) == 0; ++i)
            ::usleep(10000);
        if (pidEnded == 0)
            ::kill(-pid, SIGKILL);
        if (pidEnded == pid) {
            run.iExit = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
            run.iSignal = WIFSIGNALED(iStatus) ? WTERMSIG(iStatus) : 0;
            ::close(afdPeak[0]);
            run.strErr = ReadAll(prepared.ErrPath());
            return run;
        }
    }
    if (WaitWithinBound(pid, iStatus, prepared.Command())) {
        run.iExit = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
        run.iSignal = WIFSIGNALED(iStatus) ? WTERMSIG(iStatus) : 0;
        char szPeak[32] = {};
        if (::read(afdPeak[0], szPeak, sizeof szPeak - 1) > 0)
            run.lPeakKilobytes = std::atol(szPeak); // kilobytes on Linux
    } else {
        run.bOverran = true;
    }
    ::close(afdPeak[0]);
    run.strOut = eStdout == EStdout::eFile ? ReadAll(prepared.OutPath()) : std::string();
    run.strErr = ReadAll(prepared.ErrPath());
    return run;
}

SHostProgramRun RunHostProgramInChild(const std::function<int()>& fnSetUp, const std::vector<std::string>& vctArguments,
                                      const std::filesystem::path& folder, const std::vector<std::string>& vctEnvironment)
{
    // The child ends with the program's exit, 125 for a program that did not end normally. Everything it needs
    // is made here, before the fork: the child runs the set-up (which must be async-signal-safe itself) and
    // spawns the prepared run, in a process group of its own that a run past its bound loses whole.
    constexpr int iNotEnded = 125;
    CPreparedRun prepared(vctArguments, folder, vctEnvironment, 0);
    prepared.StdoutToFile();
    prepared.StderrAndPeak(-1);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        if (const int iRefused = fnSetUp(); iRefused != 0)
            ::_exit(iRefused);
        pid_t pidRun = -1;
        if (prepared.Spawn(pidRun) != 0)
            ::_exit(iNotEnded);
        int iStatus = 0;
        while (::waitpid(pidRun, &iStatus, 0) < 0 && errno == EINTR) {
        }
        ::_exit(WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : iNotEnded);
    }
    SHostProgramRun run;
    if (pid < 0)
        return run;
    // The group is the child's from its first step; set here too, so that no kill can come before it.
    ::setpgid(pid, pid);
    int iStatus = 0;
    if (!WaitWithinBound(pid, iStatus, prepared.Command()))
        run.bOverran = true;
    else
        run.iExit = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -2;
    run.iExit = run.iExit == iNotEnded ? -1 : run.iExit;
    run.strOut = ReadAll(prepared.OutPath());
    run.strErr = ReadAll(prepared.ErrPath());
    return run;
}

SHostProgramRun RunHostProgramAsNobody(const std::vector<std::string>& vctArguments, const std::filesystem::path& folder,
                                       const std::function<void()>& fnAfterHandOver, const std::vector<std::string>& vctEnvironment)
{
    if (::geteuid() != 0)
        return RunHostProgram(vctArguments, folder, vctEnvironment);
    for (const std::filesystem::directory_entry& entry : std::filesystem::recursive_directory_iterator(folder))
        [[maybe_unused]] const int iIgnored = ::lchown(entry.path().c_str(), s_idNobodyUser, s_idNobodyUser);
    [[maybe_unused]] const int iIgnored = ::chown(folder.c_str(), s_idNobodyUser, s_idNobodyUser);
    if (fnAfterHandOver)
        fnAfterHandOver();
    return RunHostProgramInChild(
        [] { return ::setgroups(0, nullptr) != 0 || ::setgid(s_idNobodyUser) != 0 || ::setuid(s_idNobodyUser) != 0 ? 126 : 0; },
        vctArguments, folder, vctEnvironment);
}

std::vector<std::string> ShimEnvironment(const SShimStop& stop)
{
    // A sanitizer build wants its runtime first among the loaded libraries; the shim comes before it.
    const char* pszAsan = std::getenv("ASAN_OPTIONS");
    std::vector<std::string> vctEnvironment{std::string("LD_PRELOAD=") + TARMEX_FAULTSHIM_PATH,
                                            std::string("ASAN_OPTIONS=") + (pszAsan ? pszAsan : "") +
                                                ":verify_asan_link_order=0",
                                            "TARMEX_SHIM_CALL=" + stop.strCall,
                                            "TARMEX_SHIM_PATH=" + stop.strPath,
                                            "TARMEX_SHIM_ACTION=" + stop.strAction,
                                            "TARMEX_SHIM_NTH=" + std::to_string(stop.lNth),
                                            "TARMEX_SHIM_COUNT=" + std::to_string(stop.lCount),
                                            std::string("TARMEX_SHIM_WHEN=") + (stop.bAfter ? "after" : "before")};
    if (!stop.strMark.empty())
        vctEnvironment.push_back("TARMEX_SHIM_MARK=" + stop.strMark);
    if (!stop.strLooks.empty()) {
        vctEnvironment.push_back("TARMEX_SHIM_LOOKS=" + stop.strLooks);
        vctEnvironment.push_back("TARMEX_SHIM_LOOKS_COUNT=" + std::to_string(stop.lLooksCount));
    }
    return vctEnvironment;
}

std::vector<std::string> ClockShiftEnvironment(long long nSeconds)
{
    std::vector<std::string> vctEnvironment = ShimEnvironment(SShimStop());
    vctEnvironment.push_back("TARMEX_SHIM_CLOCK_SHIFT=" + std::to_string(nSeconds));
    return vctEnvironment;
}

std::vector<std::string> ShimLockEnvironment(const std::string& strRule, const std::string& strPath, const SShimStop& stop)
{
    std::vector<std::string> vctEnvironment = ShimEnvironment(stop);
    vctEnvironment.push_back("TARMEX_SHIM_LOCKS=" + strRule);
    vctEnvironment.push_back("TARMEX_SHIM_LOCKS_PATH=" + strPath);
    return vctEnvironment;
}

SHostProgramRun RunHostProgramWithoutProc(const std::vector<std::string>& vctArguments, const std::filesystem::path& folder,
                                          const std::vector<std::string>& vctEnvironment)
{
    SHostProgramRun run = RunHostProgramInChild(
        [] {
            const bool bHidden = ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                                 ::mount("none", "/proc", "tmpfs", 0, nullptr) == 0 && ::access("/proc/self", F_OK) != 0;
            return bHidden ? 0 : s_iNoMountNamespace;
        },
        vctArguments, folder, vctEnvironment);
    if (run.strErr.find("ASan runtime does not come first") != std::string::npos)
        run.iExit = s_iNoMountNamespace;
    return run;
}
