#pragma once

// CRunMark: the mark of this run in the names of what it makes for a while ("<target>.tmp-<mark>-<random>"),
// and what a later run reads from such a name: whose it is, and whether that run has ended. A mark names the
// run's process as the kernel counts it: its machine (its machine id; its host name is for the user's eyes),
// its process-number space, its number, its start in clock ticks since the machine started and that start of
// the machine (its boot id). A number alone is given again, a host name is given to another machine too; a
// time of one clock says nothing of a time of another (a file server's, a clock stepped while the run stands),
// so no clock is read to judge a run. A run has ended only where every sign that can be read agrees: the lock
// it held on the file is free (or kept by nobody), and its very process is gone (RunOf). What the user is told
// of a run that cannot be told ended is worded by the clean-up (FileSetTelling.cpp); what the machine tells of
// itself is CThisMachine's.

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class CRunMark
{
public:
    // "<machine>-<process>", the machine's host name made safe for a file name (CThisMachine::HostName), and
    // "<process>" its number, its start in clock ticks since the machine started (as the machine's first time
    // namespace counts them), the first eight digits of the machine's boot id and the first sixteen of its
    // machine id: "werk1-4711.123456.8f3a9c1e.0123456789abcdef". A run in a process-number space other than the
    // machine's first one (a container, which may carry the host's name) marks "<machine>@<space>-<process>",
    // the space being the inode of /proc/self/ns/pid: a process number means something only in its space. A
    // run on a machine without a machine id marks no machine id ("werk1-4711.123456.8f3a9c1e", as the previous
    // version did), and a run that cannot read its start or boot (no /proc) marks its number alone, as earlier
    // versions did: no other run can tell such a run's end.
    static std::string Mark();

    // A new temporary name for target in its folder, "<target>.tmp-<mark>-<random>"; not looked at. A target
    // whose name leaves no room for the rest within the 255 bytes a name may hold stands in it shortened
    // (ShortenedName).
    static std::filesystem::path TemporaryPathFor(const std::filesystem::path& target);
    // A target's name (a file name) as a temporary name carries it where the whole name does not fit: its first
    // 96 bytes, "~", the sixteen digits of its digest and its extension (up to 16 bytes). MakerOf gives that
    // name back as the target; IsOwnName gives this run's targets whole.
    static std::string ShortenedName(const std::string& strTarget);
    // Whether strCarried, a target as MakerOf read it from a temporary name, stands for the target strTarget:
    // the name itself or its shortened name.
    static bool CarriesTarget(const std::string& strCarried, const std::string& strTarget);

    // A run as its mark names it. Marks of earlier versions ("<machine>[@<space>]-<process id>[.<start>.<boot>]")
    // are read too: they name no machine id.
    struct SRun
    {
        std::string strMark;           // "<machine>[@<space>]-<process>" as the name holds it: one run, one mark
        std::string strMachine;        // the host name part
        unsigned long long nSpace = 0; // its process-number space; 0 where its run could not read its own
        long lPid = 0;
        unsigned long long nStartTicks = 0; // 0 in a mark of its number alone
        std::string strBoot;                // empty in a mark of its number alone
        std::string strMachineId;           // empty in a mark that names no machine id
        bool operator==(const SRun& other) const { return strMark == other.strMark; }
        bool operator<(const SRun& other) const { return strMark < other.strMark; }
    };

    // The run that made strName as a temporary name, of whatever machine, and its target name in strTarget;
    // none where strName is no temporary name.
    static std::optional<SRun> MakerOf(const std::string& strName, std::string& strTarget);
    // Whether strName is a temporary name this very run made; its target name goes to strTarget (whole, also
    // where the temporary name carries it shortened).
    static bool IsOwnName(const std::string& strName, std::string& strTarget);

    // Whether strName is a temporary name whose run's process-number space cannot be known, so that it cannot
    // be told whether that run has ended: the name of a run that could not read its own space (where /proc is
    // not mounted), or, when this run cannot read its own, one of this machine's or one that names no machine.
    // Its target name goes to strTarget.
    static bool IsOfUnknownSpace(const std::string& strName, std::string& strTarget);

    // A run is alive while it holds a lock on what it makes: a host name and a process number are given
    // again (by another machine of the same name sharing a folder, by the system to a new process), a lock
    // dies with its holder. Takes the run's lock (a write lock on one byte of the file open as fd, which must
    // be open for writing, as a network file system demands of such a lock) on a descriptor of its own, held
    // until this process ends or Release names the file. A file system that keeps no locks holds none; a
    // later run then tells by the process alone, where it can look at it.
    static void HoldWhileRunning(int fd);
    // Makes the file at path (never replacing a name: EEXIST where it is taken) with this run's lock held
    // before any other run can see it under that name: made nameless in its folder, held, then named, where
    // the file system gives nameless files; else made under its name and held at once, and in that moment
    // between a run of this machine still tells it alive by its process. A descriptor opened by the name with
    // iFlags (O_WRONLY or O_RDWR, O_CLOEXEC), or -1 with errno; nothing of the file stays on a failure.
    static int MakeHeld(const std::filesystem::path& path, int iFlags, mode_t mode);
    // Lets the hold on the file (device and inode) go: the file took its final name or is gone.
    static void Release(unsigned long long nDevice, unsigned long long nInode);
    // Release for the file at path, when it is one this run holds.
    static void ReleaseAt(const std::filesystem::path& path);

    // Whether a run still runs. A run is alive while any sign says so: the lock it holds on what it makes (a
    // lock can be free to a second path to the same folder, a FUSE mount beside the folder beneath it, whose
    // locks never meet), or its very process: the same number, the same start and the same start of the
    // machine, looked at in its own process-number space (from the machine's first space every space can be
    // seen). "ended" only where its process is gone by the kernel's count (or of an earlier start of this
    // machine, by its machine id) and no lock says otherwise; "cannot tell" where no sign read says either
    // (another machine's run, a mark that names no machine, a space that cannot be seen, a lock that cannot be
    // read), never "ended" where nothing was read.
    enum class ERun
    {
        eEnded,
        eRunning,
        eCannotTell,
    };
    // What the kernel told of a run's process, as far as this run could look.
    enum class EProcess
    {
        eAlive,            // that very process runs
        eGone,             // it is gone: no process of its number and start in its space, its space is gone, or it
                           // is of an earlier start of this machine
        eAnotherMachine,   // of another machine: another start of a kernel, another machine id, whatever its host name
        eNoMachineId,      // its mark names no machine (an earlier version's, or a machine without a machine id)
        eNoMachineIdHere,  // this machine has no machine id, so no mark can be told to be its own
        eUnseenSpace,      // of a space this run cannot see into (a container's, seen from the machine's first space only)
        eUnknownSpace,     // of a space that cannot be known (its run or this one could not read its own)
        eStartsUncounted,  // the starts of processes cannot be counted here (see CProcessTable::StartsCanBeTold)
        eHidden,           // its number is a process's that this user cannot look at
    };
    // What the look at a run's lock on its file told.
    enum class ELock
    {
        eFree,       // the look took it: nobody holds it (through this path)
        eHeld,       // another holds it
        eNotKept,    // the file system keeps no locks, or the lock could not be looked at
        eNoneToRead, // the name is no regular file that can be opened for the look (another user's)
        eMissing,    // the name is gone
        eNoLockFile, // the name has no file beside it that holds its run's lock (a folder an earlier version made)
    };
    struct SVerdict
    {
        ERun eRun = ERun::eCannotTell;
        // For "cannot tell" of a name that stands (bToTell): the run, the signs read and when the file was last
        // written, for the words that name it (FileSetParts::TellRunUnknown).
        bool bToTell = false;
        SRun run;
        EProcess eProcess = EProcess::eGone;
        ELock eLock = ELock::eMissing;
        struct timespec written = {};
    };
    // Whether run, which made the file at path, still runs: this very run runs, a run a CEndedRun names has
    // ended. A name that is no regular file, or cannot be opened for the look at its lock (another user's),
    // is told by the process alone: whether it may be taken is the caller's judgement.
    static SVerdict RunOf(const SRun& run, const std::filesystem::path& path);

    // The runs that made strName in folder, outermost first (a temporary file of a temporary file has two), and
    // the innermost target in strTarget, with what the look at the outermost one answered (it made the file);
    // empty, with eRunning, where strName is no temporary name.
    static std::vector<SRun> WritersOf(const std::filesystem::path& folder, const std::string& strName, std::string& strTarget,
                                       SVerdict& verdict);

    // A folder a run fills for a while under a name of its own beside its target ("<lead><run mark>") and
    // renames into place whole. The run holds the lock of a file beside it ("<folder>.run"), made before the
    // folder and removed once the folder took its name or went, for as long as it lives. MakeRunFolder makes
    // both: 0, or the errno of what failed (nothing of them stays then).
    static int MakeRunFolder(const std::filesystem::path& folder);
    // Removes the file beside folder that holds the run's lock, and lets the lock go.
    static void EndRunFolder(const std::filesystem::path& folder);
    // Removes the folders "<strLead>..." in base whose run ended, as the lock beside each and the process its
    // mark names tell (RunOf; a folder an earlier version made, with no such file, by its process alone:
    // IsAbandonedName), and a lock file whose folder is gone and whose run ended. One whose run cannot be told
    // ended is left and named.
    static void RemoveAbandonedRunFolders(const std::filesystem::path& base, const std::string& strLead);

    // For the life of the scope, the run marked strRun (a mark of this machine and space, as Mark() gives it)
    // counts as ended, whatever process has its number now: for a caller that knows that run ended by what
    // the system freed with it (the lock it held is this run's now) and cleans up only names that lock
    // guards. A mark of another machine or space changes nothing. Not nested; host thread only.
    class CEndedRun
    {
    public:
        explicit CEndedRun(const std::string& strRun);
        ~CEndedRun();
        CEndedRun(const CEndedRun&) = delete;
        CEndedRun& operator=(const CEndedRun&) = delete;
    };

    // Whether strName is strLead followed by the mark of a run of this machine whose process is gone by the
    // kernel's count (a name alone holds no lock to look at).
    static bool IsAbandonedName(const std::string& strName, const std::string& strLead);

    // The target name of the file a run makes, under a temporary name, to learn whether a folder takes new
    // files where the file system has no nameless ones: a killed run leaves it, and the clean-up of a later
    // run in that folder removes it, whatever names that clean-up is for.
    static constexpr const char* s_pszProbeName = ".tarmex-probe";
};
