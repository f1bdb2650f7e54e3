#include "support/MountNamespace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

int RunInOwnMountNamespace(const std::function<void()>& fnScenario)
{
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            ScenarioLacks("this system gives the test no mount namespace of its own");
        fnScenario();
        std::fflush(stdout);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int iStatus = 0;
    ::waitpid(pid, &iStatus, 0);
    return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
}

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
            std::fflush(stdout);
            ::_exit(::testing::Test::HasFailure() ? 1 : 0);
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
    std::fflush(stdout);
    ::_exit(s_iScenarioLacks);
}
