#pragma once

// CFileLockWait: the one wait of this program for something another process holds (a file lock, the
// rules' change lock, the rules files while a restore commits), and never a wait for good. A run that
// hangs or was stopped while it held a lock would otherwise keep every other run waiting as long as it
// lives, silently, and whatever those runs hold meanwhile (the rules' read moment) would refuse the
// users after them. So every wait has one bound that the whole process shares (5 s, or what the command
// line's --wait gives), a wait that lasts longer than a second is told on stderr once, naming what is
// waited for and who holds it, and a wait that reaches the bound ends in one refusal text.

#include "afx/String.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

class CFileLockWait
{
public:
    // Calls fnTry until it answers true, waiting a little longer each time (5 ms growing to 50 ms), at
    // most the bound; fnTry is called at least once. strWhat names the awaited thing as the user reads it,
    // without an article ("settings file /home/anna/.config/tarmex/settings.json"); fnHolder names who
    // holds it now ("process 4711", "anna (process 4711): a restore") and is asked only when that is told.
    // Once the wait has lasted a second it is told on stderr, once:
    //   tarmex: waiting for the <what>, held by <holder> (at most <bound>; --wait gives another bound)
    // Answers true once fnTry did; false at the bound, *pstrHolder then naming the holder of that moment.
    static bool Wait(const CString& strWhat, const std::function<bool()>& fnTry, const std::function<CString()>& fnHolder,
                     CString* pstrHolder = nullptr);
    // The same for a wait whose awaited thing is learnt from the tries (the one of several files that is
    // held): fnWhat is asked only when the wait is told.
    // pSpan, when given, is a wait that goes on over several calls (a file replaced while it was awaited,
    // whose new file is awaited next): the bound counts from its first call, and it is told once.
    struct SSpan
    {
        bool bStarted = false;
        std::chrono::steady_clock::time_point start;
        bool bTold = false;
    };
    static bool Wait(const std::function<CString()>& fnWhat, const std::function<bool()>& fnTry,
                     const std::function<CString()>& fnHolder, CString* pstrHolder = nullptr, SSpan* pSpan = nullptr);

    // The refusal of a wait that reached the bound, for the caller to throw:
    //   <what> is held by <holder> for longer than <bound> (a run that hangs or was stopped?); <left>:
    //   try again when it has ended, or give a longer wait with --wait
    // strLeft says what the refused run left undone ("nothing was written").
    // bOwnRun false: the holder is another program (a database tool), and no run of this program is guessed.
    static CString DescribeRefusal(const CString& strWhat, const CString& strHolder, const CString& strLeft, bool bOwnRun = true);

    // Takes the lock (flock) of the open descriptor fd, as Wait waits: exclusive, or shared with bShared (a
    // reader that may not write the file: a network file system grants a shared lock on a descriptor open
    // only for reading, an exclusive one only on a descriptor open for writing). Answers true once the lock
    // is held, and also when the file system refuses the lock (any answer but "held by another"): that is
    // told on stderr once per file (see TellRefusedLock), and the run goes on where it was before locks
    // were bounded. Answers false when another process still holds it at the bound; *plHolder then gets
    // that process's id (0 when the system does not tell it).
    static bool Lock(int fd, const CString& strWhat, long* plHolder = nullptr, bool bShared = false, SSpan* pSpan = nullptr);
    // One try of that lock: 0 when it is held now, EWOULDBLOCK while another holds it, else the system's
    // refusal, which the caller tells with TellRefusedLock.
    static int TryLock(int fd, bool bShared = false);
    // Tells, once per file and process, that the file system refused the lock of fd's file (named strFile,
    // when given, else as the system names the descriptor):
    //   tarmex: the file system refuses the lock of <file> (<reason>): this run goes on without it, and
    //   runs at the same time on the <what> are not kept apart
    static void TellRefusedLock(int fd, const CString& strWhat, int iErr, const CString& strFile = CString());

    // Waits, as Lock does, until the folder's lock is free, and lets it go at once: a run learns before it
    // begins its work whether the folder it will write into is held. strWhat names the folder as the wait
    // tells it ("output folder /home/anna/jobs").
    static bool ProbeFolder(const CString& strFolder, const CString& strWhat, long* plHolder = nullptr);

    // A folder's lock is the lock of its lock file (GetFolderLockName) inside it, which every user who may
    // write into the folder may open for writing: a network file system locks only a descriptor open for
    // writing, never a folder. Earlier versions locked the folder itself; that lock is taken as well (after
    // the lock file, so that two runs of this version never wait on each other for it), and where the file
    // system refuses it nothing is told, the lock file being the lock.
    // Opens the folder strFolder ("" is the current folder) and its lock file, made when missing and
    // bCreate; the descriptors go to *pfdFolder and *pfdLock (-1 for a lock file not made). Answers 0, or the
    // errno of the folder's open. A lock file that is no plain file (see OpenLockFile), which anybody who may
    // write into the folder can plant, is left alone and told once on stderr; the folder's own lock serves.
    static int OpenFolderLock(const CString& strFolder, bool bCreate, int* pfdFolder, int* pfdLock);
    // Takes the folder's lock opened by OpenFolderLock, as Lock takes it (strWhat names the folder): both
    // locks within one bound, one wait told once.
    static bool LockFolder(int fdFolder, int fdLock, const CString& strWhat, long* plHolder = nullptr);
    static const char* GetFolderLockName() { return ".tarmex-lock"; }

    // Opens the lock file strName in the open folder fdFolder for reading and writing, made when missing and
    // bCreate. One way for every lock file a run opens, since such files lie in folders that several users
    // share (a job folder, the rules' lock folder, the settings file's folder):
    //  - nothing is followed: a link, a folder or a device is refused as ELOOP, a plain file larger than
    //    nMaxBytes as EFBIG, and either is left as it is;
    //  - a lock file of several names (a hard link, as a snapshot made by `cp -al` leaves every file) is taken as
    //    it is, and said once: its lock is the same under every name. What a caller keeps in a lock file (a
    //    holder's name) is not written into such a file, which would change a file of another name too: a planted
    //    second name must never let a run empty or write a file elsewhere;
    //  - a new lock file gets the folder's write access (the group's and the others' write bits of the
    //    folder, and its group), whatever the umask, so that every user who may write into the folder may
    //    open it for writing too;
    //  - a lock file of another user that this one may not write is opened for reading only (a local file
    //    system still locks it; a network file system refuses, which Lock tells).
    // Answers the descriptor, or -1 with the errno in *piErr.
    static int OpenLockFile(int fdFolder, const std::string& strName, bool bCreate, std::uint64_t nMaxBytes, int* piErr);

    // How a wait names a folder: its path, the current folder's absolute path for an empty one.
    static CString DescribeFolder(const CString& strFolder);

    // The process that holds a write lock of fd's file now (a file lock, or a record lock as the rules
    // files' database takes them), as the system lists it; 0 when it lists none.
    static long FindHolder(int fd);
    // The same for the file at strPath, which is not opened: closing a descriptor of a file lets go of every
    // record lock this process holds on it (a database's read lock).
    static long FindHolderOfPath(const CString& strPath);
    // The process that holds any lock of the file at strPath, a shared one included (a database tool's idle
    // connection to a database in write-ahead mode holds a shared lock of its "-shm" file), as the system lists
    // it; 0 when it lists none. The file is not opened.
    static long FindUserOfPath(const CString& strPath);
    // "process 4711", or "another process" for 0.
    static CString DescribeHolder(long lHolder);
    // The holder with the program it runs, as the system names it: process 4711 ("sqlite3"); DescribeHolder's
    // words where the name cannot be read.
    static CString DescribeProgram(long lHolder);
    // Whether the process lHolder runs this program, by the name the system gives both: a guess at what a holder
    // does (a restore, a run that hangs) is made only of a run of our own. False for 0 and where the name cannot
    // be read.
    static bool RunsThisProgram(long lHolder);

    // The bound of every wait, in seconds (0: try once). REQUIRES: dSeconds is finite and >= 0.
    static void SetBound(double dSeconds);
    static double GetBound();
    // The bound as a user reads it: "5 s", "0.5 s".
    static CString DescribeBound();
    // Whether strText is a bound --wait takes: a finite number of seconds from 0 to a day, nothing else.
    static bool ParseBound(const std::string& strText, double& dSeconds);
};
