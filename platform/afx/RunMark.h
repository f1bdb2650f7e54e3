#pragma once

// CRunMark: the mark of this run in the names of what it makes for a while ("<target>.tmp-<machine>-<process
// id>-<random>"), and what a later run reads from such a name: whose it is, and whether that run has ended.
// A folder shared by several machines or containers holds names whose process ids mean nothing here, so a
// name is another run's to take only when its machine and process-number space are this run's, and even then
// its run has ended only where every sign agrees: the lock it held on the file is free and its process is gone
// (RunOf).

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

class CRunMark
{
public:
    // "<machine>-<process id>", the machine's host name made safe for a file name (letters, digits, ".", "_"
    // and "-"; others "_"). A run in a process-number space other than the machine's first one (a container,
    // which may carry the host's name) marks "<machine>@<space>-<process id>", the space being the inode of
    // /proc/self/ns/pid: a process number means something only in its space.
    static std::string Mark();

    // A new temporary name for target in its folder, "<target>.tmp-<mark>-<random>"; not looked at.
    static std::filesystem::path TemporaryPathFor(const std::filesystem::path& target);

    // The process that made strName as a temporary name of this machine and space, its target name in
    // strTarget; 0 when strName is no such name (another machine's, another space's, or none at all).
    static long WriterOf(const std::string& strName, std::string& strTarget);

    // The processes of this machine and space that ended, as the temporary names of strName in folder tell
    // them (a temporary file of a temporary file has two, outermost first), and the innermost target in
    // strTarget; empty when strName is none of those or its outermost writer still runs, as the lock on the
    // file tells (LookAtRun). *pbCannotTell, when given, is set where that lock cannot tell.
    static std::vector<long> EndedWritersOf(const std::filesystem::path& folder, const std::string& strName, std::string& strTarget,
                                            bool* pbCannotTell = nullptr);

    // Whether strName is a temporary name of this machine whose run's process-number space cannot be known, so
    // that it cannot be told whether that run has ended: the name of a run that could not read its own space
    // (where /proc is not mounted), or any of this machine's when this run cannot read its own. Its target name
    // goes to strTarget.
    static bool IsOfUnknownSpace(const std::string& strName, std::string& strTarget);

    // A run is alive while it holds a lock on what it makes: a host name and a process number are given
    // again (by another machine of the same name sharing a folder, by the system to a new process), a lock
    // dies with its holder. Takes the run's lock (a write lock on one byte of the file open as fd, which must
    // be open for writing, as a network file system demands of such a lock) on a descriptor of its own, held
    // until this process ends or Release names the file. A file system that keeps no locks holds none; a
    // later run then cannot tell.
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
    // locks never meet), or, on this machine and process-number space, its process (a host name and a process
    // number are given again, by another machine of the same name sharing a folder, by the system to a new
    // process). "ended" only where every sign that can be read agrees; "cannot tell" where the lock cannot be
    // read (a file system that keeps no locks) and no process says the run lives.
    enum class ERun
    {
        eEnded,
        eRunning,
        eCannotTell,
    };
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
    // ended, its file system keeping no locks, is left and named.
    static void RemoveAbandonedRunFolders(const std::filesystem::path& base, const std::string& strLead);

    // Whether the run of this machine and space numbered lPid, which made the file at path, still runs: this
    // run's own number runs, a run a CEndedRun names has ended. Any other runs while another holds the lock on
    // the file or while process lPid lives and began before the file was made (a process that began after it
    // got the number of one that ended); it has ended where the lock is free and the process gone. A name
    // that is no regular file, or cannot be opened for the look at its lock (another user's), is told by the
    // process alone: whether it may be taken is the caller's judgement.
    static ERun RunOf(long lPid, const std::filesystem::path& path);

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

    // Whether strName is strLead followed by the mark of a process of this machine and space that has ended
    // (its process is gone: a name alone holds no lock to look at).
    static bool IsAbandonedName(const std::string& strName, const std::string& strLead);

    // The target name of the file a run makes, under a temporary name, to learn whether a folder takes new
    // files where the file system has no nameless ones: a killed run leaves it, and the clean-up of a later
    // run in that folder removes it, whatever names that clean-up is for.
    static constexpr const char* s_pszProbeName = ".tarmex-probe";
};
