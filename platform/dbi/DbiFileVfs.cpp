#include "dbi/DbiFileVfs.h"

#include "afx/FolderCall.h"
#include "afx/Identity.h"
#include "afx/Path.h"
#include "eav/EavException.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

thread_local CString s_strRefusal;

sqlite3_vfs* s_pUnix = nullptr;

// The side file SQLite's VFS open is opening on this thread at the moment, for the system call's open below
// to judge the descriptor it gets (not the name, which another user may change in between).
struct SSideFileOpen
{
    int iRole = 0;                // SQLITE_OPEN_MAIN_JOURNAL, SQLITE_OPEN_WAL or SQLITE_OPEN_SUPER_JOURNAL; 0: none
    std::vector<uid_t> vctOwners; // the owners of the rules files it may belong to
};
thread_local SSideFileOpen s_sideFileOpen;

// The folders of the rules files opened through the VFS, with those files' owners: the only folders where a
// side file of the rules may lie, and whose files SQLite may delete.
struct SRulesFolder
{
    dev_t device = 0;
    ino_t inode = 0;
    std::vector<uid_t> vctOwners;
};
std::mutex s_mutexFolders;
std::vector<SRulesFolder> s_vctRulesFolders;

const char* RoleNoun(int iRole)
{
    switch (iRole) {
    case SQLITE_OPEN_WAL: return "write-ahead log";
    case SQLITE_OPEN_SUPER_JOURNAL: return "super-journal";
    default: return "journal";
    }
}

void RememberRulesFile(const char* pszPath)
{
    struct stat file = {};
    struct stat folder = {};
    if (CFolderCall::Stat(pszPath, file) != 0 || CFolderCall::Stat(fs::path(pszPath).parent_path(), folder) != 0)
        return;
    const std::lock_guard<std::mutex> lock(s_mutexFolders);
    for (SRulesFolder& known : s_vctRulesFolders) {
        if (known.device == folder.st_dev && known.inode == folder.st_ino) {
            if (std::find(known.vctOwners.begin(), known.vctOwners.end(), file.st_uid) == known.vctOwners.end())
                known.vctOwners.push_back(file.st_uid);
            return;
        }
    }
    s_vctRulesFolders.push_back({folder.st_dev, folder.st_ino, {file.st_uid}});
}

// The owners of the rules files in the folder of pszPath; none when that folder holds no rules file opened
// through the VFS (or cannot be looked at).
std::optional<std::vector<uid_t>> RulesFileOwnersBeside(const char* pszPath)
{
    struct stat folder = {};
    if (CFolderCall::Stat(fs::path(pszPath).parent_path(), folder) != 0)
        return std::nullopt;
    const std::lock_guard<std::mutex> lock(s_mutexFolders);
    for (const SRulesFolder& known : s_vctRulesFolders) {
        if (known.device == folder.st_dev && known.inode == folder.st_ino)
            return known.vctOwners;
    }
    return std::nullopt;
}

bool IsTrustedFor(uid_t uid, const std::vector<uid_t>& vctOwners)
{
    return IsTrustedOwner(uid) || std::any_of(vctOwners.begin(), vctOwners.end(), [uid](uid_t uidWhole) { return IsTrustedOwner(uid, uidWhole); });
}

int Refuse(int iResult, const CString& strWhy)
{
    s_strRefusal = strWhy;
    return iResult;
}

CString ForeignOwnerText(const char* pszPath, int iRole, uid_t uid)
{
    return CEavException::FormatText(L"%s is not taken as the rules' %S: it belongs to another user (user id %u), neither this user, "
                                     L"the administrator nor the owner of the rules file, so it is no %S of a change of these rules and "
                                     L"is neither played back nor removed; the rules are left as they are. Remove it (the owner of the "
                                     L"rules folder may) and run again",
                                     CStringFromPath(pszPath), RoleNoun(iRole), static_cast<unsigned>(uid), RoleNoun(iRole));
}

CString LinkText(const char* pszPath)
{
    return CEavException::FormatText(L"%s is a link: a journal or write-ahead log of the rules is never taken through a link, so it is "
                                     L"not opened and the rules are left as they are; remove the link",
                                     CStringFromPath(pszPath));
}

CString OutsideText(const char* pszPath)
{
    return CEavException::FormatText(L"%s is named as the super-journal of a change of the rules, but it lies outside the rules "
                                     L"folder, where no change of the rules ever puts one: it is neither read nor removed, and the "
                                     L"rules are left as they are; remove the journal beside the rules that names it",
                                     CStringFromPath(pszPath));
}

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
    if (fd < 0) {
        const int iErr = errno;
        struct stat link = {};
        if (iErr == ELOOP && CFolderCall::LStat(pszPath, link) == 0 && S_ISLNK(link.st_mode))
            s_strRefusal = LinkText(pszPath);
        errno = iErr;
        return fd;
    }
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
    // A side file judged by who made it, on the descriptor itself: what was judged is what SQLite reads.
    if (s_sideFileOpen.iRole != 0 && S_ISREG(status.st_mode) && !IsTrustedFor(status.st_uid, s_sideFileOpen.vctOwners)) {
        ::close(fd);
        s_strRefusal = ForeignOwnerText(pszPath, s_sideFileOpen.iRole, status.st_uid);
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

// SQLite's open of a file in its role. A side file (a journal, a write-ahead log, a super-journal) is taken
// only from this user, the administrator or the owner of the rules file it belongs to (judged by the system
// call's open above), a super-journal that SQLite reads only inside a rules folder, and a journal to roll
// back only where it can be rolled back.
int OpenInRole(sqlite3_vfs* pVfs, sqlite3_filename pszName, sqlite3_file* pFile, int iFlags, int* piOutFlags)
{
    SSideFileOpen sideFile;
    sideFile.iRole = iFlags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL | SQLITE_OPEN_SUPER_JOURNAL);
    if (sideFile.iRole != 0 && pszName) {
        if (sideFile.iRole == SQLITE_OPEN_SUPER_JOURNAL) {
            // One SQLite makes for a commit of its own is new (made exclusively); one it reads was named by a
            // journal (and so are the journals it names in turn).
            std::optional<std::vector<uid_t>> owners = RulesFileOwnersBeside(pszName);
            if (!owners && (iFlags & SQLITE_OPEN_CREATE) == 0)
                return Refuse(SQLITE_CANTOPEN, OutsideText(pszName));
            sideFile.vctOwners = owners.value_or(std::vector<uid_t>());
        } else {
            const char* pszDatabase = sqlite3_filename_database(pszName);
            struct stat database = {};
            if (pszDatabase && CFolderCall::Stat(pszDatabase, database) == 0)
                sideFile.vctOwners.push_back(database.st_uid);
            // Rolling back a journal ends in removing it, which a folder this user may not write refuses once the
            // rules were written back: the rules would be rolled back at every open and the error told each time.
            const fs::path folder = fs::path(static_cast<const char*>(pszName)).parent_path();
            if (sideFile.iRole == SQLITE_OPEN_MAIN_JOURNAL && (iFlags & SQLITE_OPEN_READWRITE) && (iFlags & SQLITE_OPEN_CREATE) == 0 &&
                CFolderCall::Access(folder, W_OK) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
                return Refuse(SQLITE_CANTOPEN,
                              CEavException::FormatText(L"%s is the journal of a change of the rules that was cut off, and it cannot be "
                                                        L"rolled back here: this user may not write the rules folder %s, and rolling "
                                                        L"back ends in removing the journal. The rules are left as they are; run any "
                                                        L"command once as a user who may write that folder, which rolls the change back",
                                                        CStringFromPath(pszName), CStringFromPath(folder)));
            }
        }
    }
    s_sideFileOpen = std::move(sideFile);
    const int iResult = s_pUnix->xOpen(pVfs, pszName, pFile, iFlags, piOutFlags);
    s_sideFileOpen = SSideFileOpen();
    if (iResult == SQLITE_OK && (iFlags & SQLITE_OPEN_MAIN_DB) && pszName)
        RememberRulesFile(pszName);
    return iResult;
}

// SQLite asks for a side file by name before it opens it: a journal to tell whether it is hot, a super-journal
// to tell whether the commit it names was made. A link there is told as a link, and a name outside every
// rules folder (a super-journal a journal names elsewhere) is not even looked at.
int AccessInRole(sqlite3_vfs* pVfs, const char* pszName, int iFlags, int* piResult)
{
    struct stat status = {};
    if (CFolderCall::LStat(pszName, status) == 0 && S_ISLNK(status.st_mode)) {
        *piResult = 0;
        return Refuse(SQLITE_IOERR_ACCESS, LinkText(pszName));
    }
    if (!RulesFileOwnersBeside(pszName)) {
        *piResult = 0;
        return Refuse(SQLITE_IOERR_ACCESS, OutsideText(pszName));
    }
    return s_pUnix->xAccess(pVfs, pszName, iFlags, piResult);
}

// SQLite removes a journal once its commit or rollback is done, and a super-journal once no journal names it:
// only in a rules folder, and only a file of whom a side file may come from.
int DeleteInRole(sqlite3_vfs* pVfs, const char* pszName, int bSyncFolder)
{
    struct stat status = {};
    if (CFolderCall::LStat(pszName, status) == 0) {
        const std::optional<std::vector<uid_t>> owners = RulesFileOwnersBeside(pszName);
        if (!owners)
            return Refuse(SQLITE_IOERR_DELETE, OutsideText(pszName));
        if (!S_ISLNK(status.st_mode) && !IsTrustedFor(status.st_uid, *owners))
            return Refuse(SQLITE_IOERR_DELETE, ForeignOwnerText(pszName, SQLITE_OPEN_MAIN_JOURNAL, status.st_uid));
    }
    return s_pUnix->xDelete(pVfs, pszName, bSyncFolder);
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
        s_pUnix = pUnix;
        s_vfs = *pUnix;
        s_vfs.zName = DbiFileVfsName();
        s_vfs.pNext = nullptr;
        s_vfs.xOpen = &OpenInRole;
        s_vfs.xAccess = &AccessInRole;
        s_vfs.xDelete = &DeleteInRole;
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

bool DbiHasFileRefusal() { return !s_strRefusal.IsEmpty(); }
