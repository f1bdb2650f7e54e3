#pragma once

// CFolderLocks: exclusive locks on the folders whose names a set of files changes, taken in name order so
// that two processes never wait on each other, each wait bounded (CFileLockWait). A folder that cannot be
// opened is skipped: the rename in it tells what is wrong (IsLocked tells it to a caller that must know).
// Let go when the object goes. Not copyable.

#include "afx/FolderIdentity.h"

#include <filesystem>
#include <vector>

class CFolderLocks
{
public:
    // Throws CFileException* (lockViolation, naming the folder and its holder) when another run holds a
    // folder past the bound; nothing is held then.
    explicit CFolderLocks(std::vector<std::filesystem::path> vctFolders);
    ~CFolderLocks();
    CFolderLocks(const CFolderLocks&) = delete;
    CFolderLocks& operator=(const CFolderLocks&) = delete;

    // Syncs the folders: the new names are on the disk before anyone is told the files exist.
    void Sync() const;

    // Whether folder (as given) is locked, and which folder the lock holds: the identity (see
    // FolderIdentityOf) of the folder its name led to when it was locked.
    bool IsLocked(const std::filesystem::path& folder, SFolderIdentity& identity) const;

private:
    void Release() noexcept;

    std::vector<int> m_vctFds;     // the folders, locked as earlier versions lock them
    std::vector<std::filesystem::path> m_vctFolders; // their names, as m_vctFds
    std::vector<int> m_vctLockFds; // their lock files, the locks every run of this version meets
};
