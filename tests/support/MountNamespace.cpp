#include "support/MountNamespace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The daemons of the shares the scenario mounted, by the folder each is mounted at.
std::map<std::string, pid_t> s_mapShares;

void StopDaemon(pid_t pid)
{
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}

// Every share's daemon ended, as the scenario ends.
void StopFuseShares()
{
    for (const auto& [strAt, pid] : s_mapShares) {
        ::umount2(strAt.c_str(), MNT_DETACH);
        StopDaemon(pid);
    }
    s_mapShares.clear();
}

[[noreturn]] void EndScenario(int iExit)
{
    StopFuseShares();
    std::fflush(stdout);
    ::_exit(iExit);
}

// The scenario in a forked child, in a mount namespace of its own (see EnterOwnMountNamespace).
int RunScenario(const std::function<void()>& fnScenario, bool bWithoutRoot)
{
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!EnterOwnMountNamespace(bWithoutRoot))
            ScenarioLacks("this system gives the test no mount namespace of its own");
        fnScenario();
        EndScenario(::testing::Test::HasFailure() ? 1 : 0);
    }
    int iStatus = 0;
    ::waitpid(pid, &iStatus, 0);
    return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
}

} // namespace

bool EnterOwnMountNamespace(bool bWithoutRoot)
{
    if (::unshare(CLONE_NEWNS) != 0) {
        if (!bWithoutRoot || errno != EPERM)
            return false;
        // The user and its group are themselves inside; the groups it has besides show as nobody's there.
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 ||
            !WriteProcText("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1\n") ||
            !WriteProcText("/proc/self/setgroups", "deny") ||
            !WriteProcText("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1\n"))
            return false;
    }
    return ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

bool WriteProcText(const char* pszPath, std::string_view strText)
{
    const int fd = ::open(pszPath, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool bWritten = ::write(fd, strText.data(), strText.size()) == static_cast<ssize_t>(strText.size());
    ::close(fd);
    return bWritten;
}

int RunInOwnMountNamespace(const std::function<void()>& fnScenario) { return RunScenario(fnScenario, false); }

int RunWithTmpfsOfItsOwn(const std::function<void()>& fnScenario) { return RunScenario(fnScenario, true); }

int RunInOwnProcessSpace(const std::function<void()>& fnScenario)
{
    return RunInOwnMountNamespace([&] {
        // The space takes its first process from the next fork.
        if (::unshare(CLONE_NEWPID) != 0)
            ScenarioLacks("this system gives the test no process-number space of its own");
        std::fflush(stdout);
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0)
                ScenarioLacks("this system lets the test mount no /proc of its own");
            fnScenario();
            EndScenario(::testing::Test::HasFailure() ? 1 : 0);
        }
        int iStatus = 0;
        if (pid < 0 || ::waitpid(pid, &iStatus, 0) != pid)
            ScenarioLacks("this system starts no process in a process-number space of its own");
        ::_exit(WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : 1);
    });
}

void ScenarioLacks(const char* pszWhat)
{
    std::printf("skipped: %s\n", pszWhat);
    EndScenario(s_iScenarioLacks);
}

bool MountFuseShare(const std::filesystem::path& from, const std::filesystem::path& at, const char* pszOption)
{
    struct stat before = {};
    if (::stat(at.c_str(), &before) != 0)
        return false;
    const pid_t pidScenario = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Ended with the scenario's process even where that one is killed before it could stop the daemon.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != pidScenario)
            ::_exit(127);
        if (pszOption)
            ::execlp("bindfs", "bindfs", "-f", pszOption, from.c_str(), at.c_str(), static_cast<char*>(nullptr));
        else
            ::execlp("bindfs", "bindfs", "-f", from.c_str(), at.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (pid < 0)
        return false;
    // Mounted once the folder at is another file system's root; a daemon that ended mounted nothing.
    for (int i = 0; i < 2000; ++i) {
        struct stat now = {};
        if (::stat(at.c_str(), &now) == 0 && now.st_dev != before.st_dev) {
            s_mapShares[at.string()] = pid;
            return true;
        }
        if (::waitpid(pid, nullptr, WNOHANG) == pid)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    StopDaemon(pid);
    return false;
}

void UnmountFuseShare(const std::filesystem::path& at)
{
    const auto it = s_mapShares.find(at.string());
    if (it == s_mapShares.end())
        return;
    ::umount2(at.c_str(), MNT_DETACH);
    StopDaemon(it->second);
    s_mapShares.erase(it);
}
