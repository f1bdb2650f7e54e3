#pragma once

// How an interrupt (SIGINT) or a termination (SIGTERM) ends a job's run. Before the job's files are put in
// place the run ends as the signal ends any program (nothing of the job stands; the next run removes what
// it left). While its files are being put in place, the signal is held off, and stderr says so at once:
// a pair half renamed would wait for the next run's clean-up, while the renames take a moment. Once the
// files stand, the signal no longer ends the run as a failure: a script that trusts the exit code would
// run the order again and machine it twice. The run then ends as a job that wrote its files, and stderr
// says that the interrupt came after they stood.
//
// Process-wide; the host installs it for the command that makes a job. Without Install, Hold and
// FilesStand change nothing, so the library's callers need not know whether a host installed it.

class CJobInterrupts
{
public:
    // Takes SIGINT and SIGTERM for the job's run. REQUIRES: called once, before the job starts.
    static void Install();

    // The job's files are being put in place for the life of the scope: a signal is held off and told.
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

    // The signal that came after the files stood (or while they were being put in place, before they
    // stood), 0 when none.
    static int CameAfterFilesStood();
};
