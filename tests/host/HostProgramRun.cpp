#include "HostProgramRun.h"

#include <algorithm>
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

namespace {

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

extern char** environ;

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
    const std::filesystem::path pathOut = folder / "program-stdout.txt";
    const std::filesystem::path pathErr = folder / "program-stderr.txt";
    // The program runs under the measuring runner, a small static program spawned from here: a program forked
    // from this process would be measured with the pages this process holds (the system counts those a
    // process had before its exec into its peak).
    // The runner tells the peak on its descriptor 3, a pipe to this process.
    constexpr int fdPeakInRunner = 3;
    std::vector<std::string> vctArgv{TARMEX_MEASURED_RUN_PATH, std::to_string(fdPeakInRunner), std::to_string(nAddressSpaceBytes),
                                     TARMEX_CLI_PATH};
    vctArgv.insert(vctArgv.end(), vctArguments.begin(), vctArguments.end());
    std::vector<char*> vctPointers;
    for (std::string& str : vctArgv)
        vctPointers.push_back(str.data());
    vctPointers.push_back(nullptr);

    // This process's environment with the run's own variables in place of those of the same name, a later one
    // of the run's in place of an earlier (a test may give its own data folder). No run writes the home of the
    // user running the tests: its per-user data folder is the test's unless the test names another.
    auto nameOf = [](const std::string& strVariable) { return strVariable.substr(0, strVariable.find('=')); };
    std::vector<std::string> vctOwn;
    for (const std::string& strVariable : vctEnvironment) {
        std::erase_if(vctOwn, [&](const std::string& strOwn) { return nameOf(strOwn) == nameOf(strVariable); });
        vctOwn.push_back(strVariable);
    }
    if (std::none_of(vctOwn.begin(), vctOwn.end(), [&](const std::string& strOwn) { return nameOf(strOwn) == "XDG_DATA_HOME"; }))
        vctOwn.insert(vctOwn.begin(), "XDG_DATA_HOME=" + (folder / "data-home").string());
    std::vector<std::string> vctVariables;
    for (char** ppsz = environ; *ppsz; ++ppsz) {
        const std::string strVariable = *ppsz;
        if (std::none_of(vctOwn.begin(), vctOwn.end(), [&](const std::string& strOwn) { return nameOf(strOwn) == nameOf(strVariable); }))
            vctVariables.push_back(strVariable);
    }
    vctVariables.insert(vctVariables.end(), vctOwn.begin(), vctOwn.end());
    std::vector<char*> vctEnvp;
    for (std::string& str : vctVariables)
        vctEnvp.push_back(str.data());
    vctEnvp.push_back(nullptr);

    SHostProgramRun run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    int fdPipe = -1;
    int fdUnread = -1; // the reader of a full pipe, which reads nothing
    if (eStdout == EStdout::eFile) {
        posix_spawn_file_actions_addopen(&actions, 1, pathOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    } else if (eStdout == EStdout::eFullDisk) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
    } else if (eStdout == EStdout::eFullPipe) {
        int afdPipe[2];
        if (::pipe2(afdPipe, O_CLOEXEC) != 0) {
            posix_spawn_file_actions_destroy(&actions);
            return run;
        }
        // Filled while it does not wait, then handed over as a pipe whose writes wait.
        const int iFlags = ::fcntl(afdPipe[1], F_GETFL);
        ::fcntl(afdPipe[1], F_SETFL, iFlags | O_NONBLOCK);
        const std::string strFill(4096, 'x');
        while (::write(afdPipe[1], strFill.data(), strFill.size()) > 0) {
        }
        ::fcntl(afdPipe[1], F_SETFL, iFlags);
        fdUnread = afdPipe[0];
        fdPipe = afdPipe[1];
        posix_spawn_file_actions_adddup2(&actions, fdPipe, 1);
    } else {
        // A pipe whose reader is gone before the program starts.
        int afdPipe[2];
        if (::pipe2(afdPipe, O_CLOEXEC) != 0) {
            posix_spawn_file_actions_destroy(&actions);
            return run;
        }
        ::close(afdPipe[0]);
        fdPipe = afdPipe[1];
        posix_spawn_file_actions_adddup2(&actions, fdPipe, 1);
    }
    posix_spawn_file_actions_addopen(&actions, 2, pathErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int afdPeak[2] = {-1, -1};
    const bool bPeak = ::pipe2(afdPeak, O_CLOEXEC) == 0;
    if (bPeak)
        posix_spawn_file_actions_adddup2(&actions, afdPeak[1], fdPeakInRunner);
    pid_t pid = -1;
    const int iSpawned = bPeak ? ::posix_spawn(&pid, vctPointers[0], &actions, nullptr, vctPointers.data(), vctEnvp.data()) : -1;
    posix_spawn_file_actions_destroy(&actions);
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
        pid_t pidEnded = 0;
        for (int i = 0; i < 1000 && (pidEnded = ::waitpid(pid, &iStatus, WNOHANG)) == 0; ++i)
            ::usleep(10000);
        run.bOverran = pidEnded == 0;
        // Its reader goes: a run still waiting on the pipe has its write fail, and ends. One that waits on
        // something else (a stderr of its own that takes nothing) is killed after a further bound, so that
        // the test fails rather than waits for ever.
        ::close(fdUnread);
        for (int i = 0; run.bOverran && i < 500 && (pidEnded = ::waitpid(pid, &iStatus, WNOHANG)) == 0; ++i)
            ::usleep(10000);
        if (pidEnded == 0)
            ::kill(pid, SIGKILL);
        if (pidEnded == pid) {
            run.iExit = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
            run.iSignal = WIFSIGNALED(iStatus) ? WTERMSIG(iStatus) : 0;
            ::close(afdPeak[0]);
            run.strErr = ReadAll(pathErr);
            return run;
        }
    }
    if (::waitpid(pid, &iStatus, 0) == pid) {
        run.iExit = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
        run.iSignal = WIFSIGNALED(iStatus) ? WTERMSIG(iStatus) : 0;
        char szPeak[32] = {};
        if (::read(afdPeak[0], szPeak, sizeof szPeak - 1) > 0)
            run.lPeakKilobytes = std::atol(szPeak); // kilobytes on Linux
    }
    ::close(afdPeak[0]);
    run.strOut = eStdout == EStdout::eFile ? ReadAll(pathOut) : std::string();
    run.strErr = ReadAll(pathErr);
    return run;
}

SHostProgramRun RunHostProgramInChild(const std::function<int()>& fnSetUp, const std::vector<std::string>& vctArguments,
                                      const std::filesystem::path& folder, const std::vector<std::string>& vctEnvironment)
{
    // The child ends with the program's exit, 125 for a program that did not end normally.
    constexpr int iNotEnded = 125;
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (const int iRefused = fnSetUp(); iRefused != 0)
            ::_exit(iRefused);
        const SHostProgramRun run = RunHostProgram(vctArguments, folder, vctEnvironment);
        ::_exit(run.iExit < 0 ? iNotEnded : run.iExit);
    }
    int iStatus = 0;
    ::waitpid(pid, &iStatus, 0);
    SHostProgramRun run;
    run.iExit = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -2;
    run.iExit = run.iExit == iNotEnded ? -1 : run.iExit;
    run.strOut = ReadAll(folder / "program-stdout.txt");
    run.strErr = ReadAll(folder / "program-stderr.txt");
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
