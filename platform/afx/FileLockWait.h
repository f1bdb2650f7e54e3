#pragma once

// CFileLockWait: takes an exclusive file lock (flock) that other processes may hold, and never waits
// for good. A run that hangs or was stopped while it held a lock would otherwise keep every other run
// waiting as long as it lives, silently, and whatever those runs hold meanwhile (the rules' read moment)
// would refuse the users after them. So every wait has one bound that the whole process shares (5 s,
// or what the command line's --wait gives), and a wait that lasts longer than a second is told on
// stderr once, naming what is waited for and the process that holds it.

#include "afx/String.h"

class CFileLockWait
{
public:
    // Takes the exclusive lock of the open descriptor fd, waiting at most the bound. strWhat names the
    // locked thing for the user ("the settings file /home/anna/.config/tarmex/settings.json").
    // Answers true once the lock is held (and also when the system cannot lock the file at all, which
    // leaves the caller where it was before locks were bounded). Answers false when another process still
    // holds it at the bound; *plHolder then gets that process's id (0 when the system does not tell it).
    static bool Lock(int fd, const CString& strWhat, long* plHolder = nullptr);

    // Waits, as Lock does, until the folder's lock is free, and lets it go at once: a run learns before it
    // begins its work whether the folder it will write into is held.
    static bool ProbeFolder(const CString& strFolder, long* plHolder = nullptr);

    // The process that holds the exclusive lock of fd now, as the system lists it; 0 when it lists none.
    static long FindHolder(int fd);
    // "process 4711", or "another process" for 0.
    static CString DescribeHolder(long lHolder);

    // The bound of every wait, in seconds (0: try once). REQUIRES: dSeconds >= 0.
    static void SetBound(double dSeconds);
    static double GetBound();
    // The bound as a user reads it: "5 s", "0.5 s".
    static CString DescribeBound();
};
