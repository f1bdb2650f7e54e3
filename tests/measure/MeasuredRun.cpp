// tarmex_measured_run PEAK-FD ADDRESS-SPACE-BYTES PROGRAM [ARGUMENT]...
//
// Runs PROGRAM as its child and writes the child's peak resident set (kilobytes, as wait4 tells it) to the
// open descriptor PEAK-FD, which the child does not get. The system counts into a process's peak the pages it had before its exec: a program forked
// from a test process that holds hundreds of megabytes would be measured with them. This program is small
// and linked statically (no preloaded library runs in it), so the child it forks inherits next to nothing.
// ADDRESS-SPACE-BYTES, when not 0, bounds the child's address space (RLIMIT_AS). Ends as the child ended:
// with its exit code, or by its signal.

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 4)
        return 127;
    const int fdPeak = std::atoi(argv[1]);
    const unsigned long long nAddressSpace = std::strtoull(argv[2], nullptr, 10);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fdPeak);
        if (nAddressSpace > 0) {
            const rlimit limit{nAddressSpace, nAddressSpace};
            if (::setrlimit(RLIMIT_AS, &limit) != 0)
                ::_exit(127);
        }
        ::execv(argv[3], argv + 3);
        ::_exit(127);
    }
    if (pid < 0)
        return 127;
    int iStatus = 0;
    rusage usage{};
    if (::wait4(pid, &iStatus, 0, &usage) != pid)
        return 127;
    ::dprintf(fdPeak, "%ld\n", usage.ru_maxrss);
    ::close(fdPeak);
    if (WIFSIGNALED(iStatus)) {
        const int iSignal = WTERMSIG(iStatus);
        std::signal(iSignal, SIG_DFL);
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, iSignal);
        ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
        ::raise(iSignal);
    }
    return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : 127;
}
