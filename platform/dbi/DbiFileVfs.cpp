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
#include <string>
#include <string_view>
#include <utility>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

thread_local CString s_strRefusal;

sqlite3_vfs* s_pUnix = nullptr;

// What a side file of the rules is to them, for the words that name it.
enum class ESide
{
    eNone,
    eJournal,
    eLog,     // the write-ahead log
    eSuper,   // the super-journal of a commit across files
    eIndex,   // the write-ahead log's shared-memory index ("-shm")
};

const char* SideNoun(ESide eSide)
{
    switch (eSide) {
    case ESide::eLog: return "write-ahead log";
    case ESide::eSuper: return "super-journal";
    case ESide::eIndex: return "shared-memory index";
    default: return "journal";
    }
}

// A rules file opened through the VFS, as it was when last looked at.
struct SRulesFile
{
    std::string strPath;
    struct stat status = {};
};

// The side file SQLite's VFS open is opening on this thread at the moment, with the rules files it serves, for
// the system call's open below to judge the descriptor it gets (not the name, which another user may change
// in between).
struct SSideFileOpen
{
    ESide eSide = ESide::eNone;
    std::vector<SRulesFile> vctServed; // a journal, a log or an index: its rules file; a super-journal: those of its folder
};
thread_local SSideFileOpen s_sideFileOpen;

// The folders of the rules files opened through the VFS, with those files: the only folders where a side
// file of the rules may lie, and whose files SQLite may delete.
struct SRulesFolder
{
    dev_t device = 0;
    ino_t inode = 0;
    std::vector<SRulesFile> vctFiles;
};
std::mutex s_mutexFolders;
std::vector<SRulesFolder> s_vctRulesFolders;

void RememberRulesFile(const char* pszPath)
{
    SRulesFile file{pszPath, {}};
    struct stat folder = {};
    if (CFolderCall::StatHeld(pszPath, file.status) != 0 || CFolderCall::StatHeld(fs::path(pszPath).parent_path(), folder) != 0)
        return;
    const std::lock_guard<std::mutex> lock(s_mutexFolders);
    for (SRulesFolder& known : s_vctRulesFolders) {
        if (known.device == folder.st_dev && known.inode == folder.st_ino) {
            auto it = std::find_if(known.vctFiles.begin(), known.vctFiles.end(), [&](const SRulesFile& kept) { return kept.strPath == file.strPath; });
            if (it == known.vctFiles.end())
                known.vctFiles.push_back(file);
            else
                *it = file;
            return;
        }
    }
    s_vctRulesFolders.push_back({folder.st_dev, folder.st_ino, {file}});
}

// The rules files in the folder of pszPath, as they stand now; none when that folder holds no rules file opened
// through the VFS (or cannot be looked at).
std::optional<std::vector<SRulesFile>> RulesFilesBeside(const char* pszPath)
{
    struct stat folder = {};
    if (CFolderCall::StatHeld(fs::path(pszPath).parent_path(), folder) != 0)
        return std::nullopt;
    std::vector<SRulesFile> vctFiles;
    {
        const std::lock_guard<std::mutex> lock(s_mutexFolders);
        auto it = std::find_if(s_vctRulesFolders.begin(), s_vctRulesFolders.end(),
                               [&](const SRulesFolder& known) { return known.device == folder.st_dev && known.inode == folder.st_ino; });
        if (it == s_vctRulesFolders.end())
            return std::nullopt;
        vctFiles = it->vctFiles;
    }
    // Who may write them is judged by their mode and owner now, not when they were first opened.
    for (SRulesFile& file : vctFiles)
        CFolderCall::StatHeld(file.strPath, file.status);
    return vctFiles;
}

// The rules file a journal, a log or an index named after it serves, as it stands now.
std::vector<SRulesFile> RulesFileOf(const char* pszDatabase)
{
    SRulesFile file{pszDatabase ? pszDatabase : "", {}};
    if (!pszDatabase || CFolderCall::StatHeld(pszDatabase, file.status) != 0)
        return {};
    return {file};
}

// Whether a side file of owner uid may have come from a user who may write a rules file it serves.
bool MayHaveWrittenAny(uid_t uid, const std::vector<SRulesFile>& vctServed)
{
    return MayHaveWritten(uid) ||
           std::any_of(vctServed.begin(), vctServed.end(), [uid](const SRulesFile& file) { return MayHaveWritten(uid, file.status); });
}

int Refuse(int iResult, const CString& strWhy)
{
    s_strRefusal = strWhy;
    return iResult;
}

// A side file of a user who may not write the rules it serves: no change of theirs can be in it, so it is
// neither played back nor taken away (it may be what another program of that user still uses).
CString NotFromAWriterSideText(const char* pszPath, ESide eSide, uid_t uid, const std::vector<SRulesFile>& vctServed)
{
    const std::string strWhy = vctServed.empty() ? NotFromAWriterText(uid, fs::path(), nullptr)
                                                 : NotFromAWriterText(uid, vctServed.front().strPath, &vctServed.front().status);
    if (eSide == ESide::eIndex) {
        return CEavException::FormatText(L"%s is not taken as the rules' %S: %S; it is neither read nor removed, and the rules are left "
                                         L"as they are. It holds nothing of the rules themselves: its owner, or the owner of the rules "
                                         L"folder, may take it away once no program of its owner has the rules open",
                                         CStringFromPath(pszPath), SideNoun(eSide), strWhy.c_str());
    }
    return CEavException::FormatText(L"%s is not taken as the rules' %S: %S, so it holds no change of these rules that its maker could "
                                     L"have made, and it is neither played back nor removed; the rules are left as they are. Every run "
                                     L"that reads them meets it until it is gone: where that user could write the rules when the change "
                                     L"was cut off, give that user the right again and run again, which rolls the change back; "
                                     L"otherwise its owner, or the owner of the rules folder, may take it away, which loses nothing of "
                                     L"the rules",
                                     CStringFromPath(pszPath), SideNoun(eSide), strWhy.c_str());
}

// A hot journal that cannot be rolled back by this run, why (strWhy), and who can roll it back (a user who
// may write what rolling back writes, whose status is served). Never "remove it": that keeps a change half
// made.
CString CannotRollBackText(const fs::path& journal, const std::string& strWhy, const fs::path& served, const struct stat& servedStatus)
{
    struct stat status = {};
    const std::string strOwner = CFolderCall::LStatHeld(journal, status) == 0 ? " (its owner: user id " + std::to_string(status.st_uid) + ")" : std::string();
    return CEavException::FormatText(L"%s is the journal of a change of the rules that was cut off, and it cannot be rolled back here: "
                                     L"%S. The journal%S and the rules are left as they are, and no run reads the rules until the "
                                     L"change is rolled back: run any command once as a user who may write %s (%S), which rolls it "
                                     L"back. Removing the journal instead would keep the change half made",
                                     CStringFromPath(journal), strWhy.c_str(), strOwner.c_str(), CStringFromPath(served),
                                     WritersText(servedStatus).c_str());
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

bool EndsWith(std::string_view str, std::string_view strEnd)
{
    return str.size() >= strEnd.size() && str.substr(str.size() - strEnd.size()) == strEnd;
}

// SQLite's unix VFS opens every file through this (its "open" system call): the file layer's open, not
// blocking on a FIFO and not following a link at the end. SQLite resolves links in a database's name before
// it opens it, and names its journals after the name it resolved.
int OpenThroughFileLayer(const char* pszPath, int iFlags, int iMode)
{
    const int fd = CFolderCall::OpenHeld(pszPath, iFlags | O_NONBLOCK | O_NOFOLLOW, static_cast<mode_t>(iMode));
    if (fd < 0) {
        const int iErr = errno;
        struct stat link = {};
        if (iErr == ELOOP && CFolderCall::LStatHeld(pszPath, link) == 0 && S_ISLNK(link.st_mode))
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
    // A side file judged by who made it, on the descriptor itself: what was judged is what SQLite reads. The
    // shared-memory index SQLite opens on its own, named after its rules file: another user's, its lock
    // bytes held, would be taken for the index of the rules as they stand.
    SSideFileOpen sideFile = s_sideFileOpen;
    if (sideFile.eSide == ESide::eNone && S_ISREG(status.st_mode) && EndsWith(pszPath, "-shm")) {
        const std::string strDatabase(pszPath, std::strlen(pszPath) - 4);
        sideFile.eSide = ESide::eIndex;
        sideFile.vctServed = RulesFileOf(strDatabase.c_str());
    }
    if (sideFile.eSide != ESide::eNone && S_ISREG(status.st_mode) && !MayHaveWrittenAny(status.st_uid, sideFile.vctServed)) {
        ::close(fd);
        s_strRefusal = NotFromAWriterSideText(pszPath, sideFile.eSide, status.st_uid, sideFile.vctServed);
        errno = EACCES;
        return -1;
    }
    // Blocking reads and writes from here on, as SQLite expects of a file.
    const int iFileFlags = ::fcntl(fd, F_GETFL);
    if (iFileFlags >= 0 && (iFlags & O_NONBLOCK) == 0)
        ::fcntl(fd, F_SETFL, iFileFlags & ~O_NONBLOCK);
    return fd;
}

// SQLite's other calls by name, through the file layer's.
int UnlinkThroughFileLayer(const char* pszPath) { return CFolderCall::UnlinkHeld(pszPath); }
int StatThroughFileLayer(const char* pszPath, struct stat* pStatus) { return CFolderCall::StatHeld(pszPath, *pStatus); }
int LStatThroughFileLayer(const char* pszPath, struct stat* pStatus) { return CFolderCall::LStatHeld(pszPath, *pStatus); }
int AccessThroughFileLayer(const char* pszPath, int iMode) { return CFolderCall::AccessHeld(pszPath, iMode); }
ssize_t ReadLinkThroughFileLayer(const char* pszPath, char* pszBuffer, size_t nBuffer)
{
    return CFolderCall::ReadLinkNamed(pszPath, pszBuffer, nBuffer);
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

// Whether a cut-off change stands beside the rules file open as pFile at pszName that SQLite would have to
// roll back before reading it: a journal left as DbiHasJournalLeft judges it, while no writer holds the
// file's reserved lock (a colleague's change still being made, whose journal is no cut-off one).
bool HasHotJournal(sqlite3_file* pFile, const char* pszName)
{
    struct stat database = {};
    if (CFolderCall::StatHeld(pszName, database) != 0 || database.st_size == 0 || !DbiHasJournalLeft(pszName))
        return false;
    int iReserved = 0;
    return pFile->pMethods && pFile->pMethods->xCheckReservedLock && pFile->pMethods->xCheckReservedLock(pFile, &iReserved) == SQLITE_OK &&
           iReserved == 0;
}

// The journal beside the rules file at path, open for reading where it is a regular file, with its status and
// first byte (left as it was for an empty journal); -1 where there is none (or no regular file).
int OpenJournalOf(const fs::path& path, struct stat& status, unsigned char& byFirst)
{
    fs::path journal = path;
    journal += "-journal";
    const int fd = CFolderCall::OpenHeld(journal, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || (status.st_size > 0 && ::pread(fd, &byFirst, 1, 0) != 1)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the journal beside the rules file at pszName is one no opener plays back (empty, or its header still
// zeroed: a writer ended before it synced it, as a restore interrupted before its commit ends) and that a user
// who may write the rules made.
bool IsColdJournalOfAWriter(const char* pszName)
{
    struct stat status = {};
    unsigned char byFirst = 1;
    const int fd = OpenJournalOf(pszName, status, byFirst);
    if (fd < 0)
        return false;
    ::close(fd);
    return (status.st_size == 0 || byFirst == 0) && MayHaveWrittenAny(status.st_uid, RulesFileOf(pszName));
}

// A journal that no opener plays back stays until the next change of the rules overwrites it, while the run
// that left it said the next run removes it, and it stands in the way of every user the rule above refuses it
// for. The first run that opens the rules for writing removes it, holding the file's reserved lock, which
// every writer takes before it makes a journal: no change can begin meanwhile, and none was under way.
void RemoveColdJournal(sqlite3_file* pFile, const char* pszName)
{
    if (!pFile->pMethods || !IsColdJournalOfAWriter(pszName) || pFile->pMethods->xLock(pFile, SQLITE_LOCK_SHARED) != SQLITE_OK)
        return;
    if (pFile->pMethods->xLock(pFile, SQLITE_LOCK_RESERVED) == SQLITE_OK && IsColdJournalOfAWriter(pszName)) {
        fs::path journal(pszName);
        journal += "-journal";
        CFolderCall::UnlinkHeld(journal);
    }
    pFile->pMethods->xUnlock(pFile, SQLITE_LOCK_NONE);
}

// SQLite's open of a file in its role. A side file (a journal, a write-ahead log, a super-journal) is taken
// only from a user who may write a rules file it serves (judged by the system call's open above), a
// super-journal that SQLite reads only inside a rules folder, and a journal to roll back only where it can be
// rolled back: in a folder this user may write, beside rules this user may write.
int OpenInRole(sqlite3_vfs* pVfs, sqlite3_filename pszName, sqlite3_file* pFile, int iFlags, int* piOutFlags)
{
    SSideFileOpen sideFile;
    const int iRole = iFlags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL | SQLITE_OPEN_SUPER_JOURNAL);
    if (iRole != 0 && pszName) {
        if (iRole == SQLITE_OPEN_SUPER_JOURNAL) {
            // One SQLite makes for a commit of its own is new (made exclusively); one it reads was named by a
            // journal (and so are the journals it names in turn).
            std::optional<std::vector<SRulesFile>> files = RulesFilesBeside(pszName);
            if (!files && (iFlags & SQLITE_OPEN_CREATE) == 0)
                return Refuse(SQLITE_CANTOPEN, OutsideText(pszName));
            sideFile.eSide = ESide::eSuper;
            sideFile.vctServed = files.value_or(std::vector<SRulesFile>());
        } else {
            sideFile.eSide = iRole == SQLITE_OPEN_WAL ? ESide::eLog : ESide::eJournal;
            sideFile.vctServed = RulesFileOf(sqlite3_filename_database(pszName));
            // Rolling back a journal ends in removing it, which a folder this user may not write refuses once the
            // rules were written back: the rules would be rolled back at every open and the error told each time.
            const fs::path folder = fs::path(static_cast<const char*>(pszName)).parent_path();
            struct stat folderStatus = {};
            if (iRole == SQLITE_OPEN_MAIN_JOURNAL && (iFlags & SQLITE_OPEN_READWRITE) && (iFlags & SQLITE_OPEN_CREATE) == 0 &&
                CFolderCall::AccessHeld(folder, W_OK) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM) &&
                CFolderCall::StatHeld(folder, folderStatus) == 0) {
                const std::string strWhy = errno == EROFS ? "the rules folder " + folder.string() + " lies on a file system mounted read-only"
                                                          : "this user may not write the rules folder " + folder.string() +
                                                                ", and rolling back ends in removing the journal";
                return Refuse(SQLITE_CANTOPEN, CannotRollBackText(pszName, strWhy, folder, folderStatus));
            }
        }
    }
    s_sideFileOpen = std::move(sideFile);
    int iOutFlags = 0;
    const int iResult = s_pUnix->xOpen(pVfs, pszName, pFile, iFlags, &iOutFlags);
    s_sideFileOpen = SSideFileOpen();
    if (piOutFlags)
        *piOutFlags = iOutFlags;
    if (iResult != SQLITE_OK || (iFlags & SQLITE_OPEN_MAIN_DB) == 0 || !pszName)
        return iResult;
    // Rules this user may only read (the usual read-only installation), or on a read-only mount, are opened
    // for reading alone, and SQLite answers a cut-off change beside them with its words for a refused write
    // before it ever opens the journal: the journal is looked for here.
    if ((iOutFlags & SQLITE_OPEN_READONLY) && (iFlags & SQLITE_OPEN_READWRITE) && HasHotJournal(pFile, pszName)) {
        const int iWriteErr = CFolderCall::AccessHeld(pszName, W_OK) == 0 ? 0 : errno;
        struct stat database = {};
        CFolderCall::StatHeld(pszName, database);
        pFile->pMethods->xClose(pFile);
        fs::path journal(static_cast<const char*>(pszName));
        journal += "-journal";
        const std::string strWhy = iWriteErr == EROFS ? "the rules file " + std::string(pszName) + " lies on a file system mounted read-only"
                                                      : "this user may only read the rules file " + std::string(pszName);
        return Refuse(SQLITE_CANTOPEN, CannotRollBackText(journal, strWhy, pszName, database));
    }
    RememberRulesFile(pszName);
    if ((iOutFlags & SQLITE_OPEN_READWRITE) && CFolderCall::AccessHeld(fs::path(static_cast<const char*>(pszName)).parent_path(), W_OK) == 0)
        RemoveColdJournal(pFile, pszName);
    return iResult;
}

// SQLite asks for a side file by name before it opens it: a journal to tell whether it is hot, a super-journal
// to tell whether the commit it names was made. A link there is told as a link, and a name outside every
// rules folder (a super-journal a journal names elsewhere) is not even looked at.
int AccessInRole(sqlite3_vfs* pVfs, const char* pszName, int iFlags, int* piResult)
{
    struct stat status = {};
    if (CFolderCall::LStatHeld(pszName, status) == 0 && S_ISLNK(status.st_mode)) {
        *piResult = 0;
        return Refuse(SQLITE_IOERR_ACCESS, LinkText(pszName));
    }
    if (!RulesFilesBeside(pszName)) {
        *piResult = 0;
        return Refuse(SQLITE_IOERR_ACCESS, OutsideText(pszName));
    }
    return s_pUnix->xAccess(pVfs, pszName, iFlags, piResult);
}

// SQLite removes a journal once its commit or rollback is done, and a super-journal once no journal names it:
// only in a rules folder, and only a file of a user who may write the rules there.
int DeleteInRole(sqlite3_vfs* pVfs, const char* pszName, int bSyncFolder)
{
    struct stat status = {};
    if (CFolderCall::LStatHeld(pszName, status) == 0) {
        const std::optional<std::vector<SRulesFile>> files = RulesFilesBeside(pszName);
        if (!files)
            return Refuse(SQLITE_IOERR_DELETE, OutsideText(pszName));
        if (!S_ISLNK(status.st_mode) && !MayHaveWrittenAny(status.st_uid, *files))
            return Refuse(SQLITE_IOERR_DELETE, NotFromAWriterSideText(pszName, ESide::eJournal, status.st_uid, *files));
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
        // The system calls of the unix VFS are one table for every VFS built on it. Its calls by name go
        // through the file layer's, as every call of the program does; only the open is judged there.
        if (pUnix->xSetSystemCall(pUnix, "open", reinterpret_cast<sqlite3_syscall_ptr>(&OpenThroughFileLayer)) != SQLITE_OK)
            return;
        const std::pair<const char*, sqlite3_syscall_ptr> aByName[] = {
            {"unlink", reinterpret_cast<sqlite3_syscall_ptr>(&UnlinkThroughFileLayer)},
            {"stat", reinterpret_cast<sqlite3_syscall_ptr>(&StatThroughFileLayer)},
            {"lstat", reinterpret_cast<sqlite3_syscall_ptr>(&LStatThroughFileLayer)},
            {"access", reinterpret_cast<sqlite3_syscall_ptr>(&AccessThroughFileLayer)},
            {"readlink", reinterpret_cast<sqlite3_syscall_ptr>(&ReadLinkThroughFileLayer)},
        };
        for (const auto& [pszCall, pCall] : aByName) {
            // A build of SQLite without one of them (no symbolic links, say) never calls it.
            if (pUnix->xGetSystemCall(pUnix, pszCall) && pUnix->xSetSystemCall(pUnix, pszCall, pCall) != SQLITE_OK)
                return;
        }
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

bool DbiHasJournalLeft(const std::filesystem::path& path)
{
    struct stat status = {};
    unsigned char byFirst = 0;
    const int fd = OpenJournalOf(path, status, byFirst);
    if (fd < 0)
        return false;
    bool bHot = status.st_size > 0 && byFirst != 0;
    // The super-journal record at the journal's end: its name, the name's length and checksum (4 bytes
    // each, big-endian) and the journal's 8-byte magic.
    static const unsigned char s_abyMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    unsigned char abyTail[16] = {};
    if (bHot && status.st_size >= 16 && ::pread(fd, abyTail, sizeof abyTail, status.st_size - 16) == 16 &&
        std::equal(std::begin(s_abyMagic), std::end(s_abyMagic), abyTail + 8)) {
        const unsigned long nName = static_cast<unsigned long>(abyTail[0]) << 24 | abyTail[1] << 16 | abyTail[2] << 8 | abyTail[3];
        if (nName > 0 && nName <= 65536 && static_cast<long long>(nName) + 16 <= status.st_size) {
            std::string strSuper(nName, '\0');
            if (::pread(fd, strSuper.data(), nName, status.st_size - 16 - static_cast<off_t>(nName)) == static_cast<ssize_t>(nName)) {
                strSuper.resize(std::strlen(strSuper.c_str()));
                struct stat super = {};
                if (!strSuper.empty() && CFolderCall::StatHeld(strSuper, super) != 0 && errno == ENOENT)
                    bHot = false;
            }
        }
    }
    ::close(fd);
    return bHot;
}
