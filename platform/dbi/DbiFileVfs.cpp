#include "dbi/DbiFileVfs.h"
#include "dbi/DbiSideFiles.h"

#include "afx/FolderCall.h"
#include "afx/LockedFiles.h"
#include "afx/FileWriters.h"
#include "afx/Path.h"
#include "afx/UserNames.h"
#include "afx/ToldOnce.h"
#include "eav/EavException.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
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

using namespace DbiSideFiles;

sqlite3_vfs* s_pUnix = nullptr;

// The file SQLite's VFS open is opening on this thread at the moment, with what it serves, for the system
// call's open below to judge the descriptor it gets (not the name, which another user may change in between).
struct SSideFileOpen
{
    ESide eSide = ESide::eNone;
    std::vector<SRulesFile> vctServed; // a journal, a log or an index: its rules file; a super-journal: those of
                                       // its folder; a rules file: its folder
    bool bLocked = false;              // a database SQLite takes its locks on
};

// What the VFS keeps for each thread: its last refusal and the file being opened. SQLite may open a file on a
// thread while that thread's objects end (a connection a static object holds, closed as the program exits,
// opens its shared-memory index for a last checkpoint), so the state says when it is gone through plain data,
// which outlives it: a refusal then is not kept (nobody is left to read it), and no side file is taken.
thread_local bool s_bThreadStateGone = false;
struct SThreadState
{
    CString strRefusal;
    SSideFileOpen sideFileOpen;
    bool bFileSizeLimit = false; // a write of SQLite's met the file size limit (EFBIG) since DbiTakeFileSizeLimit
    SThreadState() = default;
    SThreadState(const SThreadState&) = delete;
    SThreadState& operator=(const SThreadState&) = delete;
    ~SThreadState() { s_bThreadStateGone = true; }
};
SThreadState* ThreadState()
{
    thread_local SThreadState s_state;
    return s_bThreadStateGone ? nullptr : &s_state;
}

// The journals SQLite opened to play back a cut-off change (a journal it would play back, opened as it stands
// for writing), and the rules files whose such journal it then removed: the change is undone.
struct SRolledBack
{
    std::mutex mutex;
    std::map<std::string, fs::path> mapPlaying; // journal -> its rules file
    std::vector<fs::path> vctRolledBack;
};
SRolledBack& RolledBack()
{
    static SRolledBack& s_rolledBack = *new SRolledBack;
    return s_rolledBack;
}


void KeepRefusal(const CString& strWhy)
{
    if (SThreadState* pState = ThreadState())
        pState->strRefusal = strWhy;
}

int Refuse(int iResult, const CString& strWhy)
{
    KeepRefusal(strWhy);
    return iResult;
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

ESide SideOfRole(int iRole)
{
    return iRole == SQLITE_OPEN_WAL ? ESide::eLog : iRole == SQLITE_OPEN_SUPER_JOURNAL ? ESide::eSuper : ESide::eJournal;
}

// A side file of the rules that stands as a regular file this user may not read, kept as the refusal with its
// owner and who may take it: SQLite's own words ("unable to open database file") name neither.
void KeepUnreadableSideFile(const char* pszPath, ESide eSide)
{
    struct stat status = {};
    if (CFolderCall::LStatHeld(pszPath, status) != 0 || !S_ISREG(status.st_mode) || CFolderCall::AccessHeld(pszPath, R_OK) == 0 ||
        errno != EACCES)
        return;
    KeepRefusal(CString::FromUtf8(UnreadableSideFileText(pszPath, eSide, WhySideFileUnreadable(pszPath, EACCES)).c_str()));
}

// SQLite's unix VFS opens every file through this (its "open" system call): the file layer's open, not
// blocking on a FIFO and not following a link at the end. SQLite resolves links in a database's name before
// it opens it, and names its journals after the name it resolved.
int OpenThroughFileLayer(const char* pszPath, int iFlags, int iMode)
{
    int fd = -1;
    {
        const CLockedFiles::CSqliteOpen sqliteOpen;
        fd = CFolderCall::OpenHeld(pszPath, iFlags | O_NONBLOCK | O_NOFOLLOW, static_cast<mode_t>(iMode));
    }
    if (fd < 0) {
        const int iErr = errno;
        struct stat link = {};
        if (iErr == ELOOP && CFolderCall::LStatHeld(pszPath, link) == 0 && S_ISLNK(link.st_mode))
            KeepRefusal(LinkText(pszPath));
        // The shared-memory index SQLite opens on its own, for reading alone where it may not write it.
        if (iErr == EACCES && EndsWith(pszPath, "-shm"))
            KeepUnreadableSideFile(pszPath, ESide::eIndex);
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
        KeepRefusal(CEavException::FormatText(L"%s is %S, not a regular file, so it is not opened; remove it, or put the rules file "
                                              L"there",
                                              ShownPath(pszPath), KindOf(status.st_mode)));
        errno = EACCES;
        return -1;
    }
    // A side file (and a rules file) judged by who made it, on the descriptor itself: what was judged is what
    // SQLite reads. The shared-memory index SQLite opens on its own, named after its rules file: another user's,
    // its lock bytes held, would be taken for the index of the rules as they stand.
    const SThreadState* pState = ThreadState();
    SSideFileOpen sideFile = pState ? pState->sideFileOpen : SSideFileOpen();
    if (sideFile.eSide == ESide::eNone && S_ISREG(status.st_mode) && EndsWith(pszPath, "-shm")) {
        const std::string strDatabase(pszPath, std::strlen(pszPath) - 4);
        sideFile.eSide = ESide::eIndex;
        sideFile.vctServed = RulesFileOf(strDatabase.c_str());
    }
    if (sideFile.eSide != ESide::eNone && S_ISREG(status.st_mode) && !MayHaveWrittenAny(status, sideFile.vctServed)) {
        ::close(fd);
        KeepRefusal(NotFromAWriterSideText(pszPath, sideFile.eSide, status, sideFile.vctServed));
        errno = EACCES;
        return -1;
    }
    // Blocking reads and writes from here on, as SQLite expects of a file.
    const int iFileFlags = ::fcntl(fd, F_GETFL);
    if (iFileFlags >= 0 && (iFlags & O_NONBLOCK) == 0)
        ::fcntl(fd, F_SETFL, iFileFlags & ~O_NONBLOCK);
    // SQLite's locks lie on a database and a write-ahead log's index: no other open of the program takes those.
    if (sideFile.bLocked || EndsWith(pszPath, "-shm"))
        CLockedFiles::Hold(fd);
    return fd;
}

// SQLite's close of a descriptor it opened: a file it held may be opened beside it again.
int CloseThroughFileLayer(int fd)
{
    CLockedFiles::LetGo(fd);
    return ::close(fd);
}

// SQLite's writes: one that meets the file size limit of the run (`ulimit -f`) or of its file system is noted, since
// SQLite tells it as a mere "disk I/O error" (or a full disk, after a short write) and forgets the system's cause.
template <typename TResult>
TResult NotingFileSizeLimit(TResult result)
{
    if (result < 0 && errno == EFBIG) {
        if (SThreadState* pState = ThreadState())
            pState->bFileSizeLimit = true;
        errno = EFBIG;
    }
    return result;
}
ssize_t WriteNoting(int fd, const void* pData, size_t nBytes) { return NotingFileSizeLimit(::write(fd, pData, nBytes)); }
ssize_t PWriteNoting(int fd, const void* pData, size_t nBytes, off_t nOffset)
{
    return NotingFileSizeLimit(::pwrite(fd, pData, nBytes, nOffset));
}
ssize_t PWrite64Noting(int fd, const void* pData, size_t nBytes, off64_t nOffset)
{
    return NotingFileSizeLimit(::pwrite64(fd, pData, nBytes, nOffset));
}
int FTruncateNoting(int fd, off_t nBytes) { return NotingFileSizeLimit(::ftruncate(fd, nBytes)); }

// SQLite's other calls by name, through the file layer's.
int UnlinkThroughFileLayer(const char* pszPath) { return CFolderCall::UnlinkHeld(pszPath); }
int StatThroughFileLayer(const char* pszPath, struct stat* pStatus) { return CFolderCall::StatHeld(pszPath, *pStatus); }
int LStatThroughFileLayer(const char* pszPath, struct stat* pStatus) { return CFolderCall::LStatHeld(pszPath, *pStatus); }
int AccessThroughFileLayer(const char* pszPath, int iMode) { return CFolderCall::AccessHeld(pszPath, iMode); }
// SQLite resolves every link in a database's name itself (its full path name) before it opens the file, and
// names the journals after the name it resolved: the open's O_NOFOLLOW comes too late. So a link is judged
// where SQLite reads one: followed only where whoever made it may write what it leads to, as a link a user
// planted in a shared rules folder would otherwise lead this user's reads and writes into a file of this
// user's that its maker may not change.
ssize_t ReadLinkThroughFileLayer(const char* pszPath, char* pszBuffer, size_t nBuffer)
{
    struct stat link = {};
    if (CFolderCall::LStatHeld(pszPath, link) == 0 && S_ISLNK(link.st_mode) && !IsThisUserOrAdministrator(link.st_uid)) {
        SWriteRights target;
        const bool bTarget = WriteRightsOf(pszPath, target);
        if (!MayHaveWritten(link, bTarget ? &target : nullptr)) {
            const int iErr = errno;
            std::error_code ec;
            fs::path leadsTo = CFolderCall::WeaklyCanonicalNamed(pszPath, ec);
            if (ec)
                leadsTo = CFolderCall::ReadLinkNamed(pszPath);
            const std::string strWhy = bTarget ? NotFromAWriterText(link, leadsTo, &target)
                                               : NotFromAWriterText(link, fs::path(), nullptr) + ", and what it leads to, " +
                                                     EscapeControlText(leadsTo.string()) + ", cannot be looked at (" + std::strerror(iErr) + ")";
            KeepRefusal(CEavException::FormatText(L"%s is a link that is not followed: %S, so it would lead the rules' reads and writes into "
                                                  L"a file its maker may not change; the rules are left as they are. Put the rules file "
                                                  L"itself under that name (its owner, or the owner of the rules folder, may), or name the "
                                                  L"rules folder the link leads to",
                                                  ShownPath(pszPath), strWhy.c_str()));
            errno = EACCES;
            return -1;
        }
    }
    return CFolderCall::ReadLinkHeld(pszPath, pszBuffer, nBuffer);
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

// SQLite's open of a file in its role. A side file (a journal, a write-ahead log, a super-journal) is taken
// only from a user who may write a rules file it serves (judged by the system call's open above), a
// super-journal that SQLite reads only inside a rules folder, and a journal to roll back only where it can be
// rolled back: in a folder this user may write, beside rules this user may write.
int OpenInRole(sqlite3_vfs* pVfs, sqlite3_filename pszName, sqlite3_file* pFile, int iFlags, int* piOutFlags)
{
    SThreadState* pState = ThreadState();
    SSideFileOpen sideFile;
    const int iRole = iFlags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL | SQLITE_OPEN_SUPER_JOURNAL);
    // Nothing judges a side file once the thread's state has ended: none is taken then.
    if (iRole != 0 && !pState)
        return SQLITE_CANTOPEN;
    sideFile.bLocked = (iFlags & SQLITE_OPEN_MAIN_DB) != 0;
    if ((iFlags & SQLITE_OPEN_MAIN_DB) && pszName) {
        // A rules file in a folder where others may add names comes from a user who may add it there; where
        // nobody but the folder's owner and the administrator may, whoever they gave it to owns it.
        std::vector<SRulesFile> vctFolder = RulesFileOf(fs::path(static_cast<const char*>(pszName)).parent_path().c_str());
        if (!vctFolder.empty() && OthersMayWrite(vctFolder.front().rights)) {
            sideFile.eSide = ESide::eRules;
            sideFile.vctServed = std::move(vctFolder);
        }
    } else if (iRole != 0 && pszName) {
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
            if (iRole == SQLITE_OPEN_MAIN_JOURNAL && (iFlags & SQLITE_OPEN_READWRITE) && (iFlags & SQLITE_OPEN_CREATE) == 0 &&
                CFolderCall::AccessHeld(folder, W_OK) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
                const int iErr = errno;
                SWriteRights folderRights;
                if (WriteRightsOf(folder, folderRights)) {
                    const std::string strWhy = iErr == EROFS ? "the rules folder " + folder.string() + " lies on a file system mounted read-only"
                                                             : "this user may not write the rules folder " + folder.string() +
                                                                   ", and rolling back ends in removing the journal";
                    return Refuse(SQLITE_CANTOPEN, CannotRollBackText(pszName, strWhy, folder, folderRights));
                }
            }
        }
    }
    if (pState)
        pState->sideFileOpen = std::move(sideFile);
    int iOutFlags = 0;
    const int iResult = s_pUnix->xOpen(pVfs, pszName, pFile, iFlags, &iOutFlags);
    if (pState)
        pState->sideFileOpen = SSideFileOpen();
    if (piOutFlags)
        *piOutFlags = iOutFlags;
    // A journal, a write-ahead log or a super-journal this user may not read (a colleague's, in a folder that
    // does not pass the rules' group on to it): SQLite cannot open it to roll it back or read the rules through
    // it, and would say only that it cannot open the file. Told by name, with who may take it.
    const bool bStanding = (iFlags & SQLITE_OPEN_CREATE) == 0 || iRole == SQLITE_OPEN_WAL;
    if (iResult == SQLITE_CANTOPEN && iRole != 0 && bStanding && !DbiHasFileRefusal())
        KeepUnreadableSideFile(static_cast<const char*>(pszName), SideOfRole(iRole));
    // A journal to roll back that this user may only read (a colleague's, made under a mask that left the group
    // only reading it) is opened for reading alone, which SQLite answers as a file it cannot open: told here,
    // with who can roll it back.
    if (iResult == SQLITE_OK && iRole == SQLITE_OPEN_MAIN_JOURNAL && (iFlags & SQLITE_OPEN_READWRITE) && (iFlags & SQLITE_OPEN_CREATE) == 0 &&
        (iOutFlags & SQLITE_OPEN_READONLY)) {
        struct stat status = {};
        SWriteRights journalRights;
        const int iWriteErr = CFolderCall::AccessHeld(static_cast<const char*>(pszName), W_OK) == 0 ? 0 : errno;
        const bool bLooked = WriteRightsOf(static_cast<const char*>(pszName), journalRights);
        status = journalRights.status;
        if (pFile->pMethods)
            pFile->pMethods->xClose(pFile);
        if (bLooked) {
            char szMode[8];
            std::snprintf(szMode, sizeof szMode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
            const std::string strWhy = iWriteErr == EROFS ? "the journal lies on a file system mounted read-only"
                                                         : std::string("this user may only read the journal (") + UserText(status.st_uid) +
                                                               " owns it, mode " + szMode + "), and rolling it back writes it";
            return Refuse(SQLITE_CANTOPEN, CannotRollBackText(pszName, strWhy, static_cast<const char*>(pszName), journalRights));
        }
        return SQLITE_CANTOPEN;
    }
    if (iResult == SQLITE_OK && iRole == SQLITE_OPEN_MAIN_JOURNAL && pszName && (iFlags & SQLITE_OPEN_READWRITE) &&
        (iFlags & SQLITE_OPEN_CREATE) == 0 && DbiHasJournalLeft(sqlite3_filename_database(pszName))) {
        const std::lock_guard<std::mutex> lock(RolledBack().mutex);
        RolledBack().mapPlaying[static_cast<const char*>(pszName)] = sqlite3_filename_database(pszName);
    }
    if (iResult == SQLITE_OK && iRole == SQLITE_OPEN_MAIN_JOURNAL && pszName) {
        // A journal opened as it stands is one SQLite looks at or plays back; one it makes anew is a change of
        // its own.
        // The super-journal the journal names is SQLite's own to remove once it played the journal back; the
        // others that list it are of a commit cut off before this journal named its super-journal.
        std::vector<std::string> vctSupers;
        if ((iFlags & SQLITE_OPEN_CREATE) == 0) {
            vctSupers = SuperJournalsListing(static_cast<const char*>(pszName));
            std::string strNamed;
            std::string strWhy;
            if (!vctSupers.empty() && ReadJournalToItsEnd(static_cast<const char*>(pszName), strNamed, strWhy) && !strNamed.empty())
                std::erase(vctSupers, fs::path(strNamed).filename().string());
        }
        const std::lock_guard<std::mutex> lock(PlayedJournals().mutex);
        if (vctSupers.empty())
            PlayedJournals().mapSupers.erase(static_cast<const char*>(pszName));
        else
            PlayedJournals().mapSupers[static_cast<const char*>(pszName)] = std::move(vctSupers);
    }
    if (iResult != SQLITE_OK || (iFlags & SQLITE_OPEN_MAIN_DB) == 0 || !pszName)
        return iResult;
    // Rules this user may only read (the usual read-only installation), or on a read-only mount, are opened
    // for reading alone, and SQLite answers a cut-off change beside them with its words for a refused write
    // before it ever opens the journal: the journal is looked for here.
    if ((iOutFlags & SQLITE_OPEN_READONLY) && (iFlags & SQLITE_OPEN_READWRITE) && HasHotJournal(pFile, pszName)) {
        const int iWriteErr = CFolderCall::AccessHeld(pszName, W_OK) == 0 ? 0 : errno;
        SWriteRights database;
        WriteRightsOf(static_cast<const char*>(pszName), database);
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
    if (IsJournalNoneMayTake(pszName)) {
        *piResult = 0;
        return SQLITE_OK;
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
        if (!S_ISLNK(status.st_mode) && !MayHaveWrittenAny(status, *files))
            return Refuse(SQLITE_IOERR_DELETE, NotFromAWriterSideText(pszName, ESide::eJournal, status, *files));
    }
    std::vector<std::string> vctSupers;
    {
        const std::lock_guard<std::mutex> lock(PlayedJournals().mutex);
        if (auto it = PlayedJournals().mapSupers.find(pszName); it != PlayedJournals().mapSupers.end()) {
            vctSupers = std::move(it->second);
            PlayedJournals().mapSupers.erase(it);
        }
    }
    const int iResult = s_pUnix->xDelete(pVfs, pszName, bSyncFolder);
    {
        const std::lock_guard<std::mutex> lock(RolledBack().mutex);
        if (const auto it = RolledBack().mapPlaying.find(pszName); it != RolledBack().mapPlaying.end()) {
            if (iResult == SQLITE_OK)
                RolledBack().vctRolledBack.push_back(it->second);
            RolledBack().mapPlaying.erase(it);
        }
    }
    // A journal played back and removed: its commit's super-journal goes with it where no journal names it.
    if (iResult == SQLITE_OK && !vctSupers.empty())
        RemoveEndedSuperJournals(fs::path(pszName).parent_path(), &vctSupers);
    return iResult;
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
            {"close", reinterpret_cast<sqlite3_syscall_ptr>(&CloseThroughFileLayer)},
            {"write", reinterpret_cast<sqlite3_syscall_ptr>(&WriteNoting)},
            {"pwrite", reinterpret_cast<sqlite3_syscall_ptr>(&PWriteNoting)},
            {"pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&PWrite64Noting)},
            {"ftruncate", reinterpret_cast<sqlite3_syscall_ptr>(&FTruncateNoting)},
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
    SThreadState* pState = ThreadState();
    if (!pState)
        return CString();
    CString str = pState->strRefusal;
    pState->strRefusal = CString();
    return str;
}

bool DbiTakeFileSizeLimit()
{
    SThreadState* pState = ThreadState();
    if (!pState)
        return false;
    const bool bMet = pState->bFileSizeLimit;
    pState->bFileSizeLimit = false;
    return bMet;
}

std::vector<fs::path> DbiTakeRolledBack()
{
    const std::lock_guard<std::mutex> lock(RolledBack().mutex);
    return std::exchange(RolledBack().vctRolledBack, {});
}

bool DbiHasFileRefusal()
{
    const SThreadState* pState = ThreadState();
    return pState && !pState->strRefusal.IsEmpty();
}

