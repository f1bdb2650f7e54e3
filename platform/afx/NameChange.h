#pragma once

// CNameChange: renames and links whose answers are believed only as far as the names agree with them, and
// the looks that decide it. A network file system sends a call again when its reply was lost, and the
// second answer (ENOENT for a rename that happened, EEXIST for a link, EIO or ESTALE after its server
// restarted) tells nothing of the first; on a share that is away, the look after a failed call fails as
// well. So every answer here has three values: done, not done, or cannot tell, and "cannot tell" is never
// taken for either of the others: whoever meets it keeps what a later run needs to sort the names out.

#include <cerrno>
#include <filesystem>
#include <sys/types.h>

class CNameChange
{
public:
    // What a look at a name found.
    enum class ELook
    {
        eYes,        // the name holds a file (for IsFree: the name is free)
        eNo,         // the system says the opposite
        eCannotTell, // the look itself failed
    };

    // Which file a name holds at this moment, as the system numbers it. Two names looked at one moment hold
    // the same file when their keys are equal: no other file can take a number while a name still holds it.
    struct SKey
    {
        dev_t device = 0;
        ino_t inode = 0;
        bool operator==(const SKey&) const = default;
    };

    // Whether a failed look's errno says the name is free: the name or a folder on its way is missing. Any
    // other failure is "cannot tell".
    static bool IsNameMissing(int iErr) { return iErr == ENOENT || iErr == ENOTDIR; }

    // eYes with the key of the file at path (a link is not followed), eNo when the name is free.
    static ELook KeyOf(const std::filesystem::path& path, SKey& key);
    // eYes when the name is free for certain, eNo when it holds something.
    static ELook IsFree(const std::filesystem::path& path);
    // eYes when path holds a regular file, eNo when it holds none (free, a folder, a link), *piErr then 0;
    // eCannotTell with the look's errno in *piErr.
    static ELook IsRegularFile(const std::filesystem::path& path, int* piErr = nullptr);

    // What a name change came to.
    enum class EState
    {
        eDone,
        eNotDone,       // iErr says why
        eCannotTell,    // the call failed and the names could not be looked at; iErr is the call's error
        eNoSafeRename,  // not done: the file system has neither a rename that refuses an existing name nor
                        // links, so the new file cannot take its name without perhaps replacing another's
    };
    struct SAnswer
    {
        EState eState = EState::eDone;
        int iErr = 0; // the system's error, 0 when done
        bool IsDone() const { return eState == EState::eDone; }
    };

    // A rename of from onto to (replacing what to holds), believed as the names show it: after a failure, to
    // holding the file from held before and from free means done.
    static SAnswer Rename(const std::filesystem::path& from, const std::filesystem::path& to);
    // A hard link to from's file under to; after a failure, to holding from's file means done.
    static SAnswer Link(const std::filesystem::path& from, const std::filesystem::path& to);
    // A rename that refuses an existing to (EEXIST), or, where the file system has no such rename, a link
    // and the removal of from.
    static SAnswer RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

    // Renames temp over the regular file at target, keeping target's old file under the temporary name old
    // (planned by the caller when not empty), so that a set whose later file fails can put it back. The old
    // file is linked, so the target never goes missing; where the file system has no links it is renamed
    // aside first. Anything but a regular file at target (a folder in the way) is left to the rename to
    // refuse, and old is then empty. A target that cannot be looked at is not touched: eNotDone with the
    // look's error. After a failure old is empty and the target holds its old file as the
    // names show, or old keeps the old file and bUnsettled is set: the names do not show what the failure
    // left, and old may be the only copy.
    static SAnswer ReplaceKeepingOld(const std::filesystem::path& temp, const std::filesystem::path& target,
                                     std::filesystem::path& old, bool& bUnsettled);

    // After a rename answered as done: whether target holds the moved file (key) and from is free. eNo is a
    // rename that did not happen whatever it answered (a file system or share that lies).
    static ELook HoldsMoved(const std::filesystem::path& from, const std::filesystem::path& target, const SKey& key);

    // Removes path; eYes once the name is free for certain (also when it was free before).
    static ELook Remove(const std::filesystem::path& path);
};
