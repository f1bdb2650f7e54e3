#include "afx/FolderLocks.h"

#include "afx/FileException.h"
#include "afx/FileLockWait.h"
#include "afx/FolderCall.h"
#include "afx/Path.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

CFolderLocks::CFolderLocks(std::vector<fs::path> vctFolders)
{
    std::sort(vctFolders.begin(), vctFolders.end());
    vctFolders.erase(std::unique(vctFolders.begin(), vctFolders.end()), vctFolders.end());
    for (const fs::path& folder : vctFolders) {
        int fdFolder = -1;
        int fdLock = -1;
        const int iErr = CFileLockWait::OpenFolderLock(CStringFromPath(folder), true, &fdFolder, &fdLock);
        if (iErr != 0)
            continue; // the rename will tell what is wrong with the folder
        // A run that hangs or was stopped while it held the folder never keeps this one waiting for good.
        const CString strWhat = L"folder " + CFileLockWait::DescribeFolder(CStringFromPath(folder));
        long lHolder = 0;
        m_vctFds.push_back(fdFolder);
        m_vctFolders.push_back(folder);
        if (fdLock >= 0)
            m_vctLockFds.push_back(fdLock);
        if (!CFileLockWait::LockFolder(fdFolder, fdLock, strWhat, &lHolder)) {
            Release();
            // The refusal names the folder and its holder; the caller adds the file it was for.
            throw new CFileException(
                CFileException::lockViolation, CStringFromPath(folder), EWOULDBLOCK,
                CFileLockWait::DescribeRefusal(strWhat, CFileLockWait::DescribeHolder(lHolder), L"nothing was written"));
        }
    }
}

CFolderLocks::~CFolderLocks() { Release(); }

void CFolderLocks::Sync() const
{
    for (int fd : m_vctFds)
        ::fsync(fd);
}

bool CFolderLocks::IsLocked(const fs::path& folder, SFolderIdentity& identity) const
{
    for (size_t i = 0; i < m_vctFolders.size(); ++i) {
        if (m_vctFolders[i] == folder && FolderIdentityOf(m_vctFds[i], identity))
            return true;
    }
    return false;
}

void CFolderLocks::Release() noexcept
{
    // Closing lets the locks go.
    for (int fd : m_vctLockFds)
        ::close(fd);
    for (int fd : m_vctFds)
        ::close(fd);
    m_vctLockFds.clear();
    m_vctFds.clear();
    m_vctFolders.clear();
}
