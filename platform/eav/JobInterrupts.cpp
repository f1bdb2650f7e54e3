#include "eav/JobInterrupts.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <unistd.h>

namespace {

enum EState : int
{
    eNotInstalled,
    eRunning,  // a signal ends the run as it ends any program
    eHolding,  // the files are being put in place: a signal waits for the end of the hold
    eStood,    // the files stand: a signal ends the run as a job that wrote them
    ePart,     // the work stands in part and the run ends with an error saying so: a signal ends it at once so
};

std::atomic<int> s_iState{eNotInstalled};

// The job's words; a command that changes the rules or writes a file gives its own.
const CJobInterrupts::SWords s_jobWords{
    nullptr,
    " held off: the job's files are being put in place; the run ends once they stand\n",
    " held off too: the job's files are being put in place; the run ends once they stand\n",
    " came after the job's files stood: they are kept, and the run ends as a job that wrote them\n",
    " again: the job's files stand and are kept; the run ends now\n",
    "the job's files now stand: the ",
    " held off came after they stood; they are kept, and the run ends as a job that wrote them\n",
};
const CJobInterrupts::SWords* s_pWords = &s_jobWords;
std::atomic<int> s_iSignal{0};
std::atomic<void (*)()> s_pfnSendStdout{nullptr};

// How long a run's words at a signal wait for stderr, in all (see SayAtSignal), and whether stderr took nothing
// for that long once: then it is not waited for again.
constexpr long long s_iSignalWordsMilliseconds = 2000;
std::atomic<bool> s_bStderrTookNothing{false};

// Ends at once a run whose work stands (in part, with iExit 1), sending first what it wrote to stdout.
[[noreturn]] void EndStanding(int iExit)
{
    if (void (*pfnSend)() = s_pfnSendStdout.load())
        pfnSend();
    ::_exit(iExit);
}

void Say(const char* psz) { CJobInterrupts::SayAtSignal(psz, std::strlen(psz)); }

const char* SignalName(int iSignal)
{
    switch (iSignal) {
    case SIGTERM:
        return "termination (SIGTERM)";
    case SIGHUP:
        return "hang-up (SIGHUP)";
    case SIGQUIT:
        return "quit (SIGQUIT)";
    case SIGUSR1:
        return "user signal 1 (SIGUSR1)";
    case SIGUSR2:
        return "user signal 2 (SIGUSR2)";
    default:
        return "interrupt (SIGINT)";
    }
}

// Ends the process by the signal, as if it had never been taken.
[[noreturn]] void EndBySignal(int iSignal)
{
    std::signal(iSignal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, iSignal);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(iSignal);
    ::_exit(128 + iSignal);
}

// Ends the run by the signal before its work stood, saying so where the command has words for it.
[[noreturn]] void EndStopped(int iSignal)
{
    if (s_pWords->pszStopped) {
        Say("tarmex: ");
        Say(SignalName(iSignal));
        Say(s_pWords->pszStopped);
    }
    EndBySignal(iSignal);
}

void OnSignal(int iSignal)
{
    // The interrupted code may be about to read errno of its own call.
    const int iSavedErrno = errno;
    const int iState = s_iState.load();
    if (iState == eRunning)
        EndStopped(iSignal);
    if (iState == ePart) {
        // The error that says what stands may not be told yet: the signal says it in short.
        Say("tarmex: ");
        Say(SignalName(iSignal));
        Say(s_pWords->pszPartCameAfter ? s_pWords->pszPartCameAfter : s_pWords->pszAgain);
        EndStanding(1);
    }
    int iExpected = 0;
    const bool bFirst = s_iSignal.compare_exchange_strong(iExpected, iSignal);
    if (iState == eHolding) {
        Say("tarmex: ");
        Say(SignalName(iSignal));
        Say(bFirst ? s_pWords->pszHeld : s_pWords->pszHeldToo);
    } else if (bFirst) {
        Say("tarmex: ");
        Say(SignalName(iSignal));
        Say(s_pWords->pszCameAfter);
    } else {
        // A second signal after the files stand: whatever the run still waits for (the settings lock) is not
        // worth more than the files that stand, so it ends now as a job that wrote them.
        Say("tarmex: ");
        Say(SignalName(iSignal));
        Say(s_pWords->pszAgain);
        EndStanding(0);
    }
    errno = iSavedErrno;
}

} // namespace

void CJobInterrupts::SendStdoutBeforeEnd(void (*pfnSend)()) { s_pfnSendStdout.store(pfnSend); }

void CJobInterrupts::SayAtSignal(const char* p, size_t nLeft)
{
    // Only what a signal handler may call: clock_gettime, poll and write(2), no allocation, no locale.
    struct timespec start = {};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    while (nLeft > 0) {
        struct timespec now = {};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        const long long nWaited = (now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1'000'000;
        const long long nLeftToWait = s_bStderrTookNothing.load() ? 0 : s_iSignalWordsMilliseconds - nWaited;
        struct pollfd err = {STDERR_FILENO, POLLOUT, 0};
        const int iReady = ::poll(&err, 1, static_cast<int>(std::max(0LL, nLeftToWait)));
        if (iReady < 0 && errno == EINTR)
            continue;
        if (iReady == 0)
            s_bStderrTookNothing.store(true);
        if (iReady <= 0)
            return;
        // A pipe that polls writable takes PIPE_BUF bytes at once, so the write never waits.
        const ssize_t n = ::write(STDERR_FILENO, p, std::min<size_t>(nLeft, PIPE_BUF));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        p += n;
        nLeft -= static_cast<size_t>(n);
    }
}

void CJobInterrupts::Install(const SWords* pWords)
{
    s_pWords = pWords ? pWords : &s_jobWords;
    // Installed already (by the host, as soon as it knew the command): the state the run reached stays.
    if (s_iState.load() != eNotInstalled)
        return;
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // A closed terminal (an ssh session gone), Ctrl-\ (SIGQUIT) and the user signals, whose default is to end
    // the program too, end the run as a termination would, never between renames.
    const int aiSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2};
    // One signal at a time: a second one waits until the handler has said what the first did.
    for (const int iSignal : aiSignals)
        sigaddset(&action.sa_mask, iSignal);
    action.sa_flags = SA_RESTART;
    s_iState.store(eRunning);
    for (const int iSignal : aiSignals) {
        // A signal ignored when the run started stays ignored: `nohup` and a logout-proof start ignore the
        // hang-up, a shell ignores the interrupt for its background jobs, and each counts on the program to
        // keep it so, as every shell does.
        struct sigaction inherited = {};
        if (::sigaction(iSignal, nullptr, &inherited) == 0 && (inherited.sa_flags & SA_SIGINFO) == 0 && inherited.sa_handler == SIG_IGN)
            continue;
        ::sigaction(iSignal, &action, nullptr);
    }
    // A reader of stdout or stderr that is gone (a pipe into a program that was interrupted too) must not end
    // the run between its renames: a write there fails instead, and the run goes on.
    ::signal(SIGPIPE, SIG_IGN);
}

CJobInterrupts::CHold::CHold()
{
    int iExpected = eRunning;
    s_iState.compare_exchange_strong(iExpected, eHolding);
}

CJobInterrupts::CHold::~CHold()
{
    int iExpected = eHolding;
    if (!s_iState.compare_exchange_strong(iExpected, eRunning))
        return;
    // The files did not take their names: a signal held off ends the run as it would have before.
    if (const int iSignal = s_iSignal.load(); iSignal != 0)
        EndStopped(iSignal);
}

CJobInterrupts::CLetGo::CLetGo()
{
    int iExpected = eHolding;
    if (!s_iState.compare_exchange_strong(iExpected, eRunning))
        return;
    // A signal from here on ends the run in its handler. One held off before was told that the run ends once the
    // work stands: the hold stays for it.
    if (s_iSignal.load() != 0) {
        iExpected = eRunning;
        s_iState.compare_exchange_strong(iExpected, eHolding);
        return;
    }
    m_bLet = true;
}

CJobInterrupts::CLetGo::~CLetGo()
{
    int iExpected = eRunning;
    if (m_bLet)
        s_iState.compare_exchange_strong(iExpected, eHolding);
}

void CJobInterrupts::FilesStand()
{
    int iExpected = eHolding;
    if (s_iState.compare_exchange_strong(iExpected, eStood)) {
        if (const int iSignal = s_iSignal.load(); iSignal != 0) {
            Say("tarmex: ");
            Say(s_pWords->pszNowStand);
            Say(SignalName(iSignal));
            Say(s_pWords->pszNowStandEnd);
        }
        return;
    }
    iExpected = eRunning;
    s_iState.compare_exchange_strong(iExpected, eStood);
}


void CJobInterrupts::PartStands()
{
    int iExpected = eHolding;
    if (s_iState.compare_exchange_strong(iExpected, ePart)) {
        if (const int iSignal = s_iSignal.load(); iSignal != 0 && s_pWords->pszPartStand) {
            Say("tarmex: ");
            Say(s_pWords->pszPartStand);
            Say(SignalName(iSignal));
            Say(s_pWords->pszPartStandEnd);
        }
        return;
    }
    iExpected = eRunning;
    s_iState.compare_exchange_strong(iExpected, ePart);
}
