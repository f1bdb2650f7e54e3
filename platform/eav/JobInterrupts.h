#pragma once

// How an interrupt (SIGINT), a termination (SIGTERM), a hang-up (SIGHUP, a closed terminal), a quit (SIGQUIT)
// or a user signal (SIGUSR1, SIGUSR2) ends a job's run. Before the job's files are put in place the run ends
// as the signal ends any program (nothing of the job stands; the next run removes what it left), also while
// it waits for a lock. While its files take their names, the signal is held off, and stderr says so at once (and again for a further signal): a pair half
// renamed would wait for the next run's clean-up, while the renames take a moment. Once the files stand, the
// signal no longer ends the run as a failure: a script that trusts the exit code would run the order again
// and machine it twice. The run then ends as a job that wrote its files, and stderr says that the signal came
// after they stood; a second signal from then on ends the run at once, with exit code 0. A pipe whose reader
// is gone never ends the run: its writes fail instead.
//
// Process-wide; the host installs it for the command that makes a job. Without Install, Hold and
// FilesStand change nothing, so the library's callers need not know whether a host installed it.

class CJobInterrupts
{
public:
    // Takes SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1 and SIGUSR2 for the job's run, and ignores SIGPIPE. REQUIRES: called once, before
    // the job starts.
    static void Install();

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

    // The job's files stand under their names: a signal from now on (or one held off) ends the run as a
    // job that wrote them.
    static void FilesStand();
};
