#pragma once

// How an interrupt (SIGINT), a termination (SIGTERM), a hang-up (SIGHUP, a closed terminal), a quit (SIGQUIT)
// or a user signal (SIGUSR1, SIGUSR2) ends a job's run. Before the job's files are put in place the run ends
// as the signal ends any program (nothing of the job stands; the next run removes what it left), also while
// it waits for a lock. While its files take their names, the signal is held off, and stderr says so at once (and again for a further signal): a pair half
// renamed would wait for the next run's clean-up, while the renames take a moment. Once the files stand, the
// signal no longer ends the run as a failure: a script that trusts the exit code would run the order again
// and machine it twice. The run then ends as a job that wrote its files, and stderr says that the signal came
// after they stood; a second signal from then on ends the run at once, with exit code 0. A pipe whose reader
// is gone never ends the run: its writes fail instead; one whose reader takes nothing keeps the words of a
// signal for 2 s at most (SayAtSignal).
//
// The other commands that write (a restore, a backup, the table-number update, a filter) are ended the same
// way, in words of their own: before their work takes effect a signal ends the run and says that nothing of
// it stands; while it takes effect (a restore's commit and its host master data file's rename, a backup
// file's rename) the signal is held off; once it stands, the run ends as one that did its work.
//
// Process-wide; the host installs it for each command that writes. Without Install, Hold and
// FilesStand change nothing, so the library's callers need not know whether a host installed it.

#include <cstddef>

class CJobInterrupts
{
public:
    // What the user is told, each line after "tarmex: <signal>" ("tarmex: interrupt (SIGINT)") and ended by a
    // line feed. Static texts: a signal handler says them.
    struct SWords
    {
        const char* pszStopped;     // the signal ends the run before its work stood (null: nothing said)
        const char* pszHeld;        // held off while the work takes effect
        const char* pszHeldToo;     // a further signal held off
        const char* pszCameAfter;   // after the work stood: the run ends as one that did it
        const char* pszAgain;       // a second signal after the work stood: the run ends now (exit code 0)
        const char* pszNowStand;    // the work stands with a signal held off: "tarmex: <this><signal><pszNowStandEnd>"
        const char* pszNowStandEnd;
        // The work took effect in part and the run ends with an error that says what stands (a restore whose
        // rules were committed but whose host master data file could not take its text). A signal held off is
        // then told as "tarmex: <pszPartStand><signal><pszPartStandEnd>"; one that comes after as
        // "tarmex: <signal><pszPartCameAfter>", and the run ends at once with exit code 1. Null where the
        // command's work cannot stand in part.
        const char* pszPartStand = nullptr;
        const char* pszPartStandEnd = nullptr;
        const char* pszPartCameAfter = nullptr;
    };

    // Takes SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1 and SIGUSR2 for the run, told in pWords (null: the job's),
    // which must outlive the run, and ignores SIGPIPE. A signal the run was started with ignored (`nohup`, a
    // shell's background job) is left ignored. The host installs it as soon as it knows the command,
    // so that a signal in a run's first moments is told as any later one; a command that installs it again
    // (with the same words) changes nothing. REQUIRES: called before the work starts.
    static void Install(const SWords* pWords = nullptr);

    // What the run has written to stdout and not yet sent is sent by pfnSend before a signal ends a run whose
    // work stands at once (a second signal after it stood, one after a part stood): lines a command printed of
    // its work, held in a buffer while stdout is a pipe, are part of what stands. REQUIRES: pfnSend is
    // async-signal-safe and waits for stdout within a bound: further signals wait while it sends, and a pipe
    // nobody reads takes nothing.
    static void SendStdoutBeforeEnd(void (*pfnSend)());

    // Writes n bytes at p to stderr from a signal handler (poll and write alone). A run's words at a signal get
    // 2 s of stderr in all: a reader that takes nothing (`2>&1 | less` not read, a terminal held by Ctrl-S) must
    // not keep a run that the signal ends, nor a further signal, which waits while one is handled. Once stderr
    // took nothing for that long, later words at a signal are written only where it takes them at once.
    // Async-signal-safe.
    static void SayAtSignal(const char* p, size_t n);

    // The job's files are taking their names for the life of the scope: a signal is held off and told.
    // Leaving the scope without FilesStand (the files did not take their names) ends the run by a signal
    // that came meanwhile, as it would have ended it before.
    class CHold
    {
    public:
        CHold();
        ~CHold();
        CHold(const CHold&) = delete;
        CHold& operator=(const CHold&) = delete;
    };

    // A question to the user within a hold, asked before anything of the work took its name (the filter's "Replace
    // it?" once the filtered file is written under its temporary name): for the life of the scope no signal is
    // held off, so that a Ctrl-C at the question ends the run as it ends one before its work. Where a signal was
    // held off already, the run was told that it ends once the work stands: the hold stays. The hold stands again
    // afterwards. Changes nothing outside a hold. REQUIRES: nothing of the work stands yet.
    class CLetGo
    {
    public:
        CLetGo();
        ~CLetGo();
        CLetGo(const CLetGo&) = delete;
        CLetGo& operator=(const CLetGo&) = delete;

    private:
        bool m_bLet = false; // a hold was let go: it stands again at the end
    };

    // The job's files stand under their names: a signal from now on (or one held off) ends the run as a
    // job that wrote them.
    static void FilesStand();
    // The work took effect in part, and the run goes on to tell its error: a signal held off is told as
    // coming after that part stood and no longer ends the run (it ends with the error, as it would without
    // the signal); a signal from now on ends it at once, as an error.
    static void PartStands();
};
