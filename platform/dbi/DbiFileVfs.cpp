#include "dbi/DbiFileVfs.h"

#include "afx/FolderCall.h"
#include "afx/Path.h"
#include "eav/EavException.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

thread_local CString s_strRefusal;

const char* KindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "no regular file";
}

// SQLite's unix VFS opens every file through this (its "open" system call): the file layer's open, not
// blocking on a FIFO and not following a link at the end. SQLite resolves links in a database's name before
// it opens it, and names its journals after the name it resolved.
int OpenThroughFileLayer(const char* pszPath, int iFlags, int iMode)
{
    const int fd = CFolderCall::Open(pszPath, iFlags | O_NONBLOCK | O_NOFOLLOW, static_cast<mode_t>(iMode));
    if (fd < 0)
        return fd;
    struct stat status = {};
    if (::fstat(fd, &status) != 0) {
        const int iErr = errno;
        ::close(fd);
        errno = iErr;
        return -1;
    }
    // A folder is opened to sync the names in it; /dev/null fills a low descriptor SQLite will not use for a
    // file, and /dev/urandom gives randomness to a VFS that reads it. None is ever read as a database or a
    // journal.
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode) && std::strcmp(pszPath, "/dev/null") != 0 &&
        std::strcmp(pszPath, "/dev/urandom") != 0) {
        ::close(fd);
        s_strRefusal = CEavException::FormatText(L"%s is %S, not a regular file, so it is not opened; remove it, or put the rules file "
                                                 L"there",
                                                 CStringFromPath(pszPath), KindOf(status.st_mode));
        errno = EACCES;
        return -1;
    }
    // Blocking reads and writes from here on, as SQLite expects of a file.
    const int iFileFlags = ::fcntl(fd, F_GETFL);
    if (iFileFlags >= 0 && (iFlags & O_NONBLOCK) == 0)
        ::fcntl(fd, F_SETFL, iFileFlags & ~O_NONBLOCK);
    return fd;
}

// Randomness without opening /dev/urandom, which the open above would take for a planted device.
int Randomness(sqlite3_vfs*, int nBytes, char* pOut)
{
    int nDone = 0;
    while (nDone < nBytes) {
        const ssize_t n = ::getrandom(pOut + nDone, static_cast<size_t>(nBytes - nDone), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        nDone += static_cast<int>(n);
    }
    return nDone;
}

sqlite3_vfs s_vfs;

} // namespace

const char* DbiFileVfsName() { return "tarmex-files"; }

void DbiUseFileVfs()
{
    static std::once_flag s_once;
    static bool s_bDone = false;
    std::call_once(s_once, [] {
        sqlite3_vfs* pUnix = sqlite3_vfs_find("unix");
        if (!pUnix || pUnix->iVersion < 3 || !pUnix->xSetSystemCall)
            return;
        // The system calls of the unix VFS are one table for every VFS built on it.
        if (pUnix->xSetSystemCall(pUnix, "open", reinterpret_cast<sqlite3_syscall_ptr>(&OpenThroughFileLayer)) != SQLITE_OK)
            return;
        s_vfs = *pUnix;
        s_vfs.zName = DbiFileVfsName();
        s_vfs.pNext = nullptr;
        s_vfs.xRandomness = &Randomness;
        // The default for every open that names no VFS, unless another VFS was made the default already (one
        // built over the system's own, as a test's that counts the writes): the open above serves that one as
        // well, being the system's own table.
        sqlite3_vfs* pDefault = sqlite3_vfs_find(nullptr);
        s_bDone = sqlite3_vfs_register(&s_vfs, pDefault == pUnix ? 1 : 0) == SQLITE_OK;
    });
    if (!s_bDone)
        throw CEavException(L"SQLite offers no file layer to build the rules' file checks on (its \"unix\" VFS is missing or too old)");
}

CString DbiTakeFileRefusal()
{
    CString str = s_strRefusal;
    s_strRefusal = CString();
    return str;
}
