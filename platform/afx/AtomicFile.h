#pragma once

// CAtomicFile: writes a file so that its target is replaced whole or not at all. The bytes go to a
// temporary file in the target's folder ("<name>.tmp-<machine>-<process id>-<random>"); Commit() flushes it to
// the disk and renames it onto the target. Destroying an uncommitted file removes the temporary file and
// leaves the target untouched. Files that belong together (a job file and its side file) are committed
// with CommitTogether: they appear together or not at all. A file whose name must stay with the first
// file given it (a numbered job file) is made with bReplace false: its commit refuses an existing
// target instead of replacing it.
// Used by CFile for every file written; usable on its own for settings and backups.
// Faults throw CFileException* naming the target.

#include "afx/String.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

class CAtomicFile
{
public:
    // Creates the temporary file beside strTarget. Throws CFileException* when the folder is missing
    // or not writable (the target itself is not looked at).
    explicit CAtomicFile(const CString& strTarget, bool bReplace = true);
    ~CAtomicFile(); // discards unless committed

    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;

    // What of a replaced file's access its successor could not keep: the words ("its owner anna (user id
    // 1000) and its access list (ACL) u:bob:rw-,m::rw-") and the commands that give it back ("chown anna
    // '/h/HostData.json'; setfacl -m u:bob:rw-,m::rw- '/h/HostData.json'"). Both empty where all was kept.
    struct SAccessLost
    {
        std::string strWhat;
        std::string strWayBack;
        bool bOwner = false; // the owner is among what was lost: only the administrator gives a file to another user
        bool IsEmpty() const { return strWhat.empty(); }
    };
    // Gives the new file open as fd the owner (where this user may: the administrator may), group, access ACL
    // and mode of the regular file at target as it stands now, as `cp -a` keeps them: a file that several
    // users share (the host master data, a job file over an old one) keeps who may read and write it when
    // another user rewrites it. A target that is missing or no regular file gives nothing. Answers what could
    // not be kept.
    static SAccessLost KeepAccessOf(int fd, const std::filesystem::path& target);
    // KeepAccessOf for the temporary file, before its first byte: a file only its owner may read stays so.
    // The commit keeps the target's access of every other file that replaces another (see MoveTogether); this
    // one answers what could not be kept for the caller to tell, and the commit then leaves the file as it is.
    // REQUIRES: neither committed nor discarded.
    SAccessLost KeepTargetAccess();
    // Appends bytes. REQUIRES: neither committed nor discarded.
    void Write(const void* pData, std::size_t nCount);
    void Flush();
    // Flushes, syncs and renames onto the target. On failure the temporary file is removed, the target
    // keeps its old content and CFileException* is thrown; a target that exists where it may not be
    // replaced fails with the system's EEXIST in m_lOsError. Afterwards the object is finished either way.
    // fnRenaming, when given, is called just before the rename (see MoveTogether).
    void Commit(const std::function<void()>& fnRenaming = {});
    // Removes the temporary file; never throws. Afterwards the object is finished.
    void Discard() noexcept;

    bool IsFinished() const { return m_pFile == nullptr; }
    std::uint64_t GetBytesWritten() const { return m_nWritten; }
    const CString& GetTarget() const { return m_strTarget; }
    const CString& GetTemporaryPath() const { return m_strTemp; }

    // A complete file under a temporary name and where it belongs.
    struct SComplete
    {
        CString strTemporary;
        CString strTarget;
        bool bReplace = true;
        bool bAccessTold = false; // its caller kept the target's access and told what it could not (KeepTargetAccess)
        bool bRemoveTarget = false; // no new file (strTemporary empty): the set removes the file under strTarget,
                                    // which waits aside until the set is whole and is put back where it is not
    };

    // Commits files that belong together, in the order given. Every file is flushed and synced before
    // the first rename; any failure removes every temporary file and leaves every target as it was
    // (a target already renamed is taken back, a replaced one gets its old content back).
    // The first fault is thrown as Commit throws it. Afterwards every object is finished.
    static void CommitTogether(std::span<CAtomicFile* const> vctFiles, const std::function<void()>& fnRenaming = {});

    // Moves files already complete and synced under temporary names in their targets' folders onto
    // their targets, all or none, as CommitTogether does. The folders are locked against other
    // processes while the names change, so two runs never mix their files. A file that a later one
    // replaces stays under a temporary name until every file is in place. On failure every file that
    // took a free name is back under its temporary name, which the caller removes or moves again (to
    // another name when the fault was an existing target, EEXIST), and every replaced target holds its
    // old content again (the new content of such a target is gone).
    // A set of several files, or a file that replaces another, also holds after a kill, whatever folders its
    // files lie in: its journal (see CFileSetJournal) names what the set changes until it is whole, and the
    // clean-up of a later run in any of its folders (RemoveAbandoned) takes a set whose process has ended back
    // to the old files. Between the kill and that clean-up the final names may show one file of each run. A
    // final name that another run (of another machine or container) has filled since keeps that run's file;
    // one that holds a copy of the run's file is the run's. A set is decided as one: where one final name
    // holds the run's file and another a file written since, or a folder of the set is missing or another
    // folder than the run wrote into, the set is left with its old files and named.
    // An answer of the file system is believed only as far as the names agree with it: a rename or link that
    // reports failure may have happened (a lost network reply), one whose names show it happened is taken as
    // done, and every final name is looked at once after the last rename (a rename answered as done that the
    // names do not show is a failed one). A look that fails is "cannot tell": a target that cannot be looked
    // at before anything changed fails the set with nothing changed; after a change, the journal, the old
    // files, the witnesses and the temporary files stay for a later run's clean-up, the fault says so, and
    // the caller removes the temporary files only when IsJournalStanding answers false.
    // Once every file is in place the set is whole, also when its journal cannot be removed: it is then
    // emptied, or, where it cannot be emptied either, the second names of its files are removed, which marks
    // the set whole; a later run removes what is left without undoing the set, and stderr says once what
    // stands. Only a journal whose set cannot be marked whole either fails the set, which a later run then
    // takes back, saying what it removes.
    // A file marked bRemoveTarget leaves its name before any new file takes its own and stays aside, named by
    // the journal, until the set is whole: a kill at any point leaves it for a later run to put back with the
    // set's old files, never under a name a later run removes as unfinished; where another name of the set keeps
    // a file written since instead of its old file, it is not put back beside that file but goes, named. One that is gone already when the
    // folders are locked leaves the set. REQUIRES: such files come after the set's first file.
    // fnRenaming, when given, is called once the folders are locked and the journal stands, just before the
    // first rename: the moment from which the set is being put in place.
    // A file that replaces another takes the replaced file's owner, group, ACL and mode first (KeepAccessOf);
    // what it could not keep is said on stderr once it stands, with the commands that give it back.
    static void MoveTogether(const std::vector<SComplete>& vctFiles, const std::function<void()>& fnRenaming = {});
    // Whether the journal of the set stands (or cannot be looked at) after a failed MoveTogether: its files
    // are then the journal's.
    static bool IsJournalStanding(const std::vector<SComplete>& vctFiles);

    // A new temporary name for strTarget in its folder, "<target>.tmp-<machine>-<process id>-<random>",
    // free when it was made. The machine and the process let a later run tell a file whose writer has
    // ended; a folder shared by several machines holds files whose process ids mean nothing here.
    static CString MakeTemporaryPath(const CString& strTarget);

    // Whether a new file can be made in strFolder now: 0, or the errno of the try (EACCES for a folder this
    // user may not write into, EROFS, ENOSPC or EDQUOT for one without room for a new file, ENOSPC too for a
    // file system with fewer than eight free inodes, too few for a set's files). The try is a nameless file
    // where the file system makes one, else a temporary name of this run, gone at once.
    static int ProbeWritable(const CString& strFolder);

    // The mark of this run in the names of what it makes for a while: "<machine>-<process id>", the
    // machine's host name made safe for a file name (letters, digits, ".", "_" and "-"; others "_").
    // A run in a process-number space other than the machine's first one (a container, which may carry
    // the host's name) marks "<machine>@<space>-<process id>", the space being the number the system
    // gives it (the inode of /proc/self/ns/pid): a process number means something only in its space.
    static std::string RunMark();
    // Whether strName is strLead followed by the run mark of a process of this machine and this
    // process-number space that has ended: what that run made for a while is abandoned. Another
    // machine's or another space's mark never is, and none is when this run cannot read its own space.
    static bool IsAbandonedRunName(const std::string& strName, const std::string& strLead);

    // Removes the temporary files in strFolder that a process of this machine and process-number space
    // which has ended made for a target whose name fnOurs accepts (the name in the folder, without the
    // temporary part; for a temporary file of a temporary file, the innermost name), as a killed run
    // leaves them. A set that such a run left half renamed (see MoveTogether) is first decided as one: taken
    // back to its old files, kept where its run marked it whole, or left and named with what the user may do;
    // what was taken back or removed is said once (FileSetCleanUp.cpp). Files of running processes, of
    // other machines and spaces and for names of others stay, and so does every temporary file of a run
    // whose journal stays. The probe a killed run made to learn whether the folder takes new files goes too.
    // Only regular files of a user who may write the folder are trusted (see MayHaveWritten): a journal or
    // temporary name of a user who may not, or a link, is left and named once on stderr.
    // All of it happens under the folder's lock, taken only when there is something to do. Never throws;
    // a folder that is missing, cannot be read or stays locked is left alone.
    // fnNumbered, when given, tells the names that carry a number their run reserved when it began (a
    // numbered job file): of those the clean-up removes, it says that the number stays unused.
    static void RemoveAbandoned(const CString& strFolder, const std::function<bool(const CString&)>& fnOurs,
                                const std::function<bool(const CString&)>& fnNumbered = {});
    // The journals of sets still standing in strFolder (in flight, or left by the clean-up as they could not be
    // told) whose first file's name fnOurs accepts: while one stands, the names it covers may hold files of two
    // runs, and nothing that reads them may judge what they hold.
    static std::vector<std::filesystem::path> StandingSets(const CString& strFolder, const std::function<bool(const CString&)>& fnOurs);
    // RemoveAbandoned for the temporary files of one target (a settings file) in its folder.
    static void RemoveAbandonedFor(const CString& strTarget);
    // Removes a file made for a while (a temporary name, a file a failed step leaves), through its folder's
    // hold where the folder is held (see CHeldFolder); a file that is not there is no fault. Never throws.
    static void RemoveTemporary(const CString& strPath) noexcept;

private:
    // Flushes, syncs and closes the temporary file; answers the errno of the first failure, 0 on success.
    int Complete() noexcept;

    CString m_strTarget;
    CString m_strTemp;
    FILE* m_pFile = nullptr;
    std::uint64_t m_nWritten = 0;
    bool m_bReplace = true;
    bool m_bAccessTold = false; // KeepTargetAccess answered what could not be kept
};
