#include "afx/LockedFiles.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct SHeld
{
    int fd;
    dev_t device;
    ino_t inode;
};

// Kept for the whole process, never destroyed: SQLite may open and close files as the program's objects end.
struct SLockedFiles
{
    std::mutex mutex;
    std::vector<SHeld> vctHeld;
    std::vector<int> vctKept; // descriptors the program opened beside SQLite, never closed
    bool bAny = false;        // read without the mutex: an open before SQLite opened anything is not looked at
};
SLockedFiles& LockedFiles()
{
    static SLockedFiles& s_files = *new SLockedFiles;
    return s_files;
}

thread_local int s_nSqliteOpens = 0;

} // namespace

void CLockedFiles::Hold(int fd)
{
    struct stat status = {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return;
    SLockedFiles& files = LockedFiles();
    const std::lock_guard<std::mutex> lock(files.mutex);
    files.vctHeld.push_back({fd, status.st_dev, status.st_ino});
    files.bAny = true;
}

void CLockedFiles::LetGo(int fd)
{
    SLockedFiles& files = LockedFiles();
    const std::lock_guard<std::mutex> lock(files.mutex);
    std::erase_if(files.vctHeld, [fd](const SHeld& held) { return held.fd == fd; });
}

int CLockedFiles::Screen(int fd, int iFlags)
{
    // A new file (made exclusively or nameless) and a descriptor that only names a file (its close lets no
    // lock go) are no file SQLite holds.
    SLockedFiles& files = LockedFiles();
    if (fd < 0 || s_nSqliteOpens > 0 || !files.bAny || (iFlags & O_PATH) != 0 || (iFlags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL) ||
        (iFlags & O_TMPFILE) == O_TMPFILE)
        return fd;
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return fd;
    const std::lock_guard<std::mutex> lock(files.mutex);
    const bool bHeld = std::any_of(files.vctHeld.begin(), files.vctHeld.end(),
                                   [&](const SHeld& held) { return held.device == status.st_dev && held.inode == status.st_ino; });
    if (!bHeld)
        return fd;
    files.vctKept.push_back(fd);
    errno = EBUSY;
    return -1;
}

CLockedFiles::CSqliteOpen::CSqliteOpen() { ++s_nSqliteOpens; }

CLockedFiles::CSqliteOpen::~CSqliteOpen() { --s_nSqliteOpens; }
