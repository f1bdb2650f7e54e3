#include "dbi/DbiFileVfs.h"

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

sqlite3_vfs* s_pUnix = nullptr;

// What a file SQLite opens is to the rules, for the judgement of its maker and the words that name it.
enum class ESide
{
    eNone,
    eRules,   // a rules file itself: judged by who may add names to its folder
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

// A rules file opened through the VFS (or the folder of one), and who may write it, as when last looked at.
struct SRulesFile
{
    std::string strPath;
    SWriteRights rights;
};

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

void KeepRefusal(const CString& strWhy)
{
    if (SThreadState* pState = ThreadState())
        pState->strRefusal = strWhy;
}

// The folders of the rules files opened through the VFS, with those files: the only folders where a side
// file of the rules may lie, and whose files SQLite may delete.
struct SRulesFolder
{
    dev_t device = 0;
    ino_t inode = 0;
    std::vector<SRulesFile> vctFiles;
};
// Kept for the whole process, never destroyed: SQLite may open and delete files as the program's objects end.
struct SRulesFolders
{
    std::mutex mutex;
    std::vector<SRulesFolder> vctFolders;
};
SRulesFolders& RulesFolders()
{
    static SRulesFolders& s_folders = *new SRulesFolders;
    return s_folders;
}

void RememberRulesFile(const char* pszPath)
{
    SRulesFile file{pszPath, {}};
    struct stat folder = {};
    if (!WriteRightsOf(pszPath, file.rights) || CFolderCall::StatHeld(fs::path(pszPath).parent_path(), folder) != 0)
        return;
    const std::lock_guard<std::mutex> lock(RulesFolders().mutex);
    for (SRulesFolder& known : RulesFolders().vctFolders) {
        if (known.device == folder.st_dev && known.inode == folder.st_ino) {
            auto it = std::find_if(known.vctFiles.begin(), known.vctFiles.end(), [&](const SRulesFile& kept) { return kept.strPath == file.strPath; });
            if (it == known.vctFiles.end())
                known.vctFiles.push_back(file);
            else
                *it = file;
            return;
        }
    }
    RulesFolders().vctFolders.push_back({folder.st_dev, folder.st_ino, {file}});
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
        const std::lock_guard<std::mutex> lock(RulesFolders().mutex);
        auto it = std::find_if(RulesFolders().vctFolders.begin(), RulesFolders().vctFolders.end(),
                               [&](const SRulesFolder& known) { return known.device == folder.st_dev && known.inode == folder.st_ino; });
        if (it == RulesFolders().vctFolders.end())
            return std::nullopt;
        vctFiles = it->vctFiles;
    }
    // Who may write them is judged by their mode, ACL and owner now, not when they were first opened.
    for (SRulesFile& file : vctFiles)
        WriteRightsOf(file.strPath, file.rights);
    return vctFiles;
}

// The rules file a journal, a log or an index named after it serves (or the folder a rules file lies in), as it
// stands now.
std::vector<SRulesFile> RulesFileOf(const char* pszDatabase)
{
    SRulesFile file{pszDatabase ? pszDatabase : "", {}};
    if (!pszDatabase || !WriteRightsOf(pszDatabase, file.rights))
        return {};
    return {file};
}

// Whether a file whose status is made may have come from a user who may write a rules file it serves.
bool MayHaveWrittenAny(const struct stat& made, const std::vector<SRulesFile>& vctServed)
{
    return IsThisUserOrAdministrator(made.st_uid) ||
           std::any_of(vctServed.begin(), vctServed.end(), [&made](const SRulesFile& file) { return MayHaveWritten(made, &file.rights); });
}

int Refuse(int iResult, const CString& strWhy)
{
    KeepRefusal(strWhy);
    return iResult;
}

// A file of a user who may not write the rules it serves: no change of theirs can be in it, so it is neither
// played back nor taken away (it may be what another program of that user still uses).
CString NotFromAWriterSideText(const char* pszPath, ESide eSide, const struct stat& made, const std::vector<SRulesFile>& vctServed)
{
    const std::string strWhy = vctServed.empty() ? NotFromAWriterText(made, fs::path(), nullptr)
                                                 : NotFromAWriterText(made, vctServed.front().strPath, &vctServed.front().rights);
    if (eSide == ESide::eRules) {
        return CEavException::FormatText(L"%s is not taken as a rules file: %S, so it holds no rules that a user who may put them "
                                         L"there could have made, and it is neither read nor written; the rules are left as they "
                                         L"are. Its owner, or the owner of the rules folder, may put the rules file there in its "
                                         L"place",
                                         CStringFromPath(pszPath), strWhy.c_str());
    }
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
CString CannotRollBackText(const fs::path& journal, const std::string& strWhy, const fs::path& served, const SWriteRights& servedRights)
{
    struct stat status = {};
    const std::string strOwner = CFolderCall::LStatHeld(journal, status) == 0 ? " (its owner: " + UserText(status.st_uid) + ")" : std::string();
    return CEavException::FormatText(L"%s is the journal of a change of the rules that was cut off, and it cannot be rolled back here: "
                                     L"%S. The journal%S and the rules are left as they are, and no run reads the rules until the "
                                     L"change is rolled back: run any command once as a user who may write %s (%S), which rolls it "
                                     L"back. Removing the journal instead would keep the change half made",
                                     CStringFromPath(journal), strWhy.c_str(), strOwner.c_str(), CStringFromPath(served),
                                     WritersText(servedRights).c_str());
}

// A journal of the rules this user cannot read to its end (strWhy: why), which rolls back only where it is read:
// who may roll it back (its owner, or a user who may write the rules it serves and read it) and what to do.
// Never "remove it": that keeps a change half made.
std::string UnreadableJournalText(const fs::path& journal, const std::string& strWhy)
{
    std::string strDatabase = journal.string();
    strDatabase.resize(strDatabase.size() - std::string_view("-journal").size());
    struct stat status = {};
    const std::string strOwner = CFolderCall::LStatHeld(journal, status) == 0 ? "its owner, " + UserText(status.st_uid) + ", or " : std::string();
    SWriteRights rules;
    const std::string strWriters = WriteRightsOf(strDatabase, rules) ? " (" + WritersText(rules) + ")" : std::string();
    return EscapeControlText(journal.string()) + " is the journal of a change of the rules that was cut off or is under way, and it cannot " +
           "be read to its end here (" + strWhy + "), so what it holds cannot be told. It is rolled back by " + strOwner +
           "a user who may write " + EscapeControlText(strDatabase) + strWriters +
           " and may read it: run any command once as such a user, which rolls the change back. Removing the journal instead would keep the "
           "change half made";
}

// Why this user cannot read the journal at path (a regular file that stands), for UnreadableJournalText:
// whose it is and its mode.
std::string WhyJournalUnreadable(const fs::path& journal, int iErr)
{
    struct stat status = {};
    if (iErr != EACCES || CFolderCall::LStatHeld(journal, status) != 0)
        return std::strerror(iErr);
    char szMode[8];
    std::snprintf(szMode, sizeof szMode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
    return "this user may not read it: " + UserText(status.st_uid) + " owns it, of the group " + GroupText(status.st_gid) + ", mode " + szMode;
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
                                              CStringFromPath(pszPath), KindOf(status.st_mode)));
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
                                                  CStringFromPath(pszPath), strWhy.c_str()));
            errno = EACCES;
            return -1;
        }
    }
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
    // Looked for before it is opened: where none stands, as mostly, no open of its name is made.
    struct stat standing = {};
    if (CFolderCall::LStatHeld(journal, standing) != 0 || !S_ISREG(standing.st_mode))
        return -1;
    const int fd = CFolderCall::OpenHeld(journal, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || (status.st_size > 0 && ::pread(fd, &byFirst, 1, 0) != 1)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The super-journal the journal open as fd (whose status is given) names, as SQLite wrote it; empty where it
// names none.
std::string SuperJournalNamedIn(int fd, const struct stat& status)
{
    // The super-journal record at the journal's end: its name, the name's length and checksum (4 bytes
    // each, big-endian) and the journal's 8-byte magic.
    static const unsigned char s_abyMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    unsigned char abyTail[16] = {};
    if (status.st_size < 16 || ::pread(fd, abyTail, sizeof abyTail, status.st_size - 16) != 16 ||
        !std::equal(std::begin(s_abyMagic), std::end(s_abyMagic), abyTail + 8))
        return std::string();
    const unsigned long nName = static_cast<unsigned long>(abyTail[0]) << 24 | abyTail[1] << 16 | abyTail[2] << 8 | abyTail[3];
    if (nName == 0 || nName > 65536 || static_cast<long long>(nName) + 16 > status.st_size)
        return std::string();
    std::string strSuper(nName, '\0');
    if (::pread(fd, strSuper.data(), nName, status.st_size - 16 - static_cast<off_t>(nName)) != static_cast<ssize_t>(nName))
        return std::string();
    strSuper.resize(std::strlen(strSuper.c_str()));
    return strSuper;
}

// What stands beside a rules file as its journal, judged as SQLite judges it: none (or no regular file); one
// it plays back; one it would not: empty, its header zeroed (the end of a commit in the persistent and
// truncating modes, or a writer ended before it synced it), or naming a super-journal that is gone (SQLite
// removes the super-journal only once every file of a commit across files holds it, and then deletes such a
// journal without playing it).
enum class EJournalLeft
{
    eNone,
    eHot,
    eEmpty,
    eZeroed,
    eSuperGone,
};

EJournalLeft JournalLeftOf(const fs::path& path)
{
    struct stat status = {};
    unsigned char byFirst = 0;
    const int fd = OpenJournalOf(path, status, byFirst);
    if (fd < 0) {
        // A journal that stands but cannot be opened or read (another user's closed to this one) may be one SQLite
        // plays back: that cannot be told, and it is never taken for none.
        fs::path journal = path;
        journal += "-journal";
        struct stat standing = {};
        return CFolderCall::LStatHeld(journal, standing) == 0 && S_ISREG(standing.st_mode) ? EJournalLeft::eHot : EJournalLeft::eNone;
    }
    if (status.st_size == 0 || byFirst == 0) {
        ::close(fd);
        return status.st_size == 0 ? EJournalLeft::eEmpty : EJournalLeft::eZeroed;
    }
    EJournalLeft eLeft = EJournalLeft::eHot;
    const std::string strSuper = SuperJournalNamedIn(fd, status);
    struct stat super = {};
    if (!strSuper.empty() && CFolderCall::StatHeld(strSuper, super) != 0 && errno == ENOENT)
        eLeft = EJournalLeft::eSuperGone;
    ::close(fd);
    return eLeft;
}

// Reads the journal at path to its end: false (strWhy: why) where it cannot be, so that what it names cannot be
// told: this user may not open it, a read fails midway, or it changes while it is read (a change under way).
// True with the super-journal it names (empty for none) where it was read, or is gone or no regular file (SQLite
// plays no such file back).
bool ReadJournalToItsEnd(const fs::path& journal, std::string& strSuper, std::string& strWhy)
{
    strSuper.clear();
    const int fd = CFolderCall::OpenHeld(journal, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int iErr = errno;
        struct stat standing = {};
        if (iErr == ENOENT || iErr == ELOOP || (CFolderCall::LStatHeld(journal, standing) == 0 && !S_ISREG(standing.st_mode)))
            return true;
        strWhy = WhyJournalUnreadable(journal, iErr);
        return false;
    }
    struct stat before = {};
    if (::fstat(fd, &before) != 0) {
        strWhy = std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(before.st_mode)) {
        ::close(fd);
        return true;
    }
    // Every byte, so that a journal whose middle cannot be read is never taken for one read.
    std::vector<char> vctBuffer(65536);
    off_t nAt = 0;
    int iErr = 0;
    while (nAt < before.st_size) {
        const ssize_t nRead = ::pread(fd, vctBuffer.data(), vctBuffer.size(), nAt);
        if (nRead <= 0) {
            iErr = nRead < 0 ? errno : EIO;
            break;
        }
        nAt += nRead;
    }
    struct stat after = {};
    const bool bStill = ::fstat(fd, &after) == 0 && after.st_size == before.st_size && after.st_mtim.tv_sec == before.st_mtim.tv_sec &&
                        after.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
    if (iErr == 0 && bStill)
        strSuper = SuperJournalNamedIn(fd, after);
    ::close(fd);
    if (iErr != 0)
        strWhy = "a read of it failed (" + std::string(std::strerror(iErr)) + ")";
    else if (!bStill)
        strWhy = "it changed while it was read: a change of the rules is being written";
    return iErr == 0 && bStill;
}

// Removes the super-journal at path, which no journal names (every journal of its folder read to its end), or
// names it once where it stays: no file of a writer of the rules (vctRules), or one this user cannot remove.
void RemoveSuperJournalNamedByNone(const fs::path& path, const std::vector<SRulesFile>& vctRules)
{
    struct stat status = {};
    if (CFolderCall::LStatHeld(path, status) != 0)
        return;
    std::string strWhy;
    if (!S_ISREG(status.st_mode))
        strWhy = "it is no regular file";
    else if (!MayHaveWrittenAny(status, vctRules))
        strWhy = vctRules.empty() ? NotFromAWriterText(status, fs::path(), nullptr)
                                  : NotFromAWriterText(status, vctRules.front().strPath, &vctRules.front().rights);
    else if (CFolderCall::UnlinkHeld(path) != 0 && errno != ENOENT)
        strWhy = std::string("this user cannot remove it (") + std::strerror(errno) + ")";
    if (strWhy.empty())
        return;
    TellOncePerProcess("super-journal left " + path.string(),
                       EscapeControlText(path.string()) + " is left as it is: " + strWhy +
                           ". It is named as the super-journal of a change of the rules by no journal, so it holds no change that "
                           "is still open and none that could be rolled back; its owner, or the owner of the rules folder, may take "
                           "it away");
}

// The super-journals beside journal that list it among the journals of their commit: regular files of a user
// who may write the rules there, read within a bound. A super-journal lists its journals by the names SQLite
// opened them under, each ended by a NUL.
std::vector<std::string> SuperJournalsListing(const fs::path& journal)
{
    std::vector<std::string> vctListing;
    const fs::path folder = journal.parent_path();
    std::vector<std::string> vctNames;
    const std::optional<std::vector<SRulesFile>> files = RulesFilesBeside(journal.c_str());
    if (!files || !CFolderCall::NamesHeld(folder, vctNames))
        return vctListing;
    for (const std::string& strName : vctNames) {
        if (strName.find(".sqlite-mj") == std::string::npos)
            continue;
        std::string strBytes;
        struct stat status = {};
        if (CFolderCall::LStatHeld(folder / strName, status) != 0 || !S_ISREG(status.st_mode) || !MayHaveWrittenAny(status, *files) ||
            CFolderCall::ReadFileHeld(folder / strName, 65536, strBytes, O_NOFOLLOW | O_NONBLOCK) != 0 || strBytes.size() > 65536)
            continue;
        for (size_t nAt = 0; nAt < strBytes.size();) {
            const size_t nEnd = std::min(strBytes.find('\0', nAt), strBytes.size());
            if (std::string_view(strBytes).substr(nAt, nEnd - nAt) == journal.native()) {
                vctListing.push_back(strName);
                break;
            }
            nAt = nEnd + 1;
        }
    }
    return vctListing;
}

// The journals SQLite opened as they stood (to play a cut-off change back), each with the super-journals that
// listed it then: once it removes such a journal, the change is rolled back, and a super-journal of that commit
// that no journal names any more is removed by the same run, not left for a later one. Kept for the whole
// process, never destroyed: SQLite may delete a journal as the program's objects end.
struct SPlayedJournals
{
    std::mutex mutex;
    std::map<std::string, std::vector<std::string>> mapSupers;
};
SPlayedJournals& PlayedJournals()
{
    static SPlayedJournals& s_played = *new SPlayedJournals;
    return s_played;
}

// Removes the super-journals in folder (all of them, or only vctOnly) that no journal names: none while any
// journal beside them cannot be read to its end, which is named with who may roll it back.
void RemoveEndedSuperJournals(const fs::path& folder, const std::vector<std::string>* pvctOnly)
{
    std::vector<std::string> vctNames;
    if (!CFolderCall::NamesHeld(folder, vctNames))
        return;
    // What every journal of the folder names: a super-journal named so is part of a change SQLite still plays
    // back (or removes itself once none names it). A journal that cannot be read to its end may name any of
    // them: then none is removed.
    std::vector<std::string> vctNamed;
    std::vector<SRulesFile> vctRules;
    bool bEveryJournalRead = true;
    for (const std::string& strName : vctNames) {
        if (strName.ends_with(".sqlite")) {
            SRulesFile file{(folder / strName).string(), {}};
            if (WriteRightsOf(file.strPath, file.rights) && S_ISREG(file.rights.status.st_mode))
                vctRules.push_back(file);
        }
        if (!strName.ends_with("-journal"))
            continue;
        const fs::path journal = folder / strName;
        std::string strSuper;
        std::string strWhy;
        if (ReadJournalToItsEnd(journal, strSuper, strWhy)) {
            if (!strSuper.empty())
                vctNamed.push_back(fs::path(strSuper).filename().string());
            continue;
        }
        bEveryJournalRead = false;
        TellOncePerProcess("journal unread " + journal.string(), UnreadableJournalText(journal, strWhy) +
                                                                     ". Until then every super-journal beside the rules is kept, which a "
                                                                     "journal that cannot be read may name");
    }
    if (!bEveryJournalRead)
        return;
    for (const std::string& strName : vctNames) {
        if (strName.find(".sqlite-mj") == std::string::npos || std::find(vctNamed.begin(), vctNamed.end(), strName) != vctNamed.end() ||
            (pvctOnly && std::find(pvctOnly->begin(), pvctOnly->end(), strName) == pvctOnly->end()))
            continue;
        RemoveSuperJournalNamedByNone(folder / strName, vctRules);
    }
}

// Why the journal beside the rules file at pszName is one to remove before a change of the rules begins; empty
// where it is none. A journal no opener plays back stays until the next change of the rules overwrites it,
// while the run that left it said the next run removes it, and it stands in the way of every user the rule
// of its maker refuses it for. So it goes: a writer's that is empty or whose header is still zeroed (a writer
// ended before it synced it, as a restore interrupted before its commit ends); and one of a user who may not
// write the rules (now: a member taken out of the group since) that holds no change SQLite would roll back,
// also one whose commit took effect, its super-journal gone. A writer's of that last kind is SQLite's own to
// remove as it reads the rules.
std::string ColdJournalToRemove(const char* pszName, struct stat& status)
{
    unsigned char byFirst = 1;
    const int fd = OpenJournalOf(pszName, status, byFirst);
    if (fd < 0)
        return std::string();
    ::close(fd);
    const EJournalLeft eLeft = JournalLeftOf(pszName);
    if (eLeft == EJournalLeft::eNone || eLeft == EJournalLeft::eHot)
        return std::string();
    const std::vector<SRulesFile> vctServed = RulesFileOf(pszName);
    if (MayHaveWrittenAny(status, vctServed))
        return eLeft == EJournalLeft::eSuperGone ? std::string() : std::string("a writer's");
    return eLeft == EJournalLeft::eEmpty    ? "it is empty"
           : eLeft == EJournalLeft::eZeroed ? "its header is zeroed: the change it began was never committed"
                                            : "the commit it belongs to took effect: its super-journal is gone";
}

// The first run that opens the rules for writing removes such a journal, holding the file's reserved lock,
// which every writer takes before it makes a journal: no change can begin meanwhile, and none was under way.
// One of a user who may not write the rules is told once as it goes.
void RemoveColdJournal(sqlite3_file* pFile, const char* pszName)
{
    struct stat status = {};
    if (!pFile->pMethods || ColdJournalToRemove(pszName, status).empty() || pFile->pMethods->xLock(pFile, SQLITE_LOCK_SHARED) != SQLITE_OK)
        return;
    std::string strWhy;
    if (pFile->pMethods->xLock(pFile, SQLITE_LOCK_RESERVED) == SQLITE_OK && !(strWhy = ColdJournalToRemove(pszName, status)).empty()) {
        fs::path journal(pszName);
        journal += "-journal";
        // A commit across files cut off before it synced this journal leaves its super-journal listing it: that
        // goes with it, where no other journal names it.
        const std::vector<std::string> vctSupers = SuperJournalsListing(journal);
        const bool bRemoved = CFolderCall::UnlinkHeld(journal) == 0;
        if (bRemoved && !vctSupers.empty())
            RemoveEndedSuperJournals(journal.parent_path(), &vctSupers);
        if (bRemoved && strWhy != "a writer's") {
            // Whose it was, without the way out a file that stays is told with: this one is gone.
            const std::vector<SRulesFile> vctServed = RulesFileOf(pszName);
            const std::string strWriters =
                vctServed.empty() ? std::string() : " (" + WritersText(vctServed.front().rights) + " may write " + EscapeControlText(pszName) + ")";
            TellOncePerProcess("journal removed " + journal.string(),
                               "note: " + EscapeControlText(journal.string()) + " was removed: it belongs to " + UserText(status.st_uid) +
                                   ", who is not known here to be a user who may write the rules" + strWriters +
                                   ", and it held no change to roll back (" + strWhy + ")");
        }
    }
    pFile->pMethods->xUnlock(pFile, SQLITE_LOCK_NONE);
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
    // A journal this user may not read (a colleague's, in a folder that does not pass the rules' group on to
    // it): SQLite takes it for hot and cannot open it to roll it back, and would say only that it cannot open
    // the rules. Told by name, with who may roll it back.
    struct stat journalStatus = {};
    if (iResult == SQLITE_CANTOPEN && iRole == SQLITE_OPEN_MAIN_JOURNAL && (iFlags & SQLITE_OPEN_CREATE) == 0 && !DbiHasFileRefusal() &&
        CFolderCall::LStatHeld(static_cast<const char*>(pszName), journalStatus) == 0 && S_ISREG(journalStatus.st_mode) &&
        CFolderCall::AccessHeld(static_cast<const char*>(pszName), R_OK) != 0 && errno == EACCES) {
        return Refuse(SQLITE_CANTOPEN, CString::FromUtf8(UnreadableJournalText(static_cast<const char*>(pszName),
                                                                                WhyJournalUnreadable(static_cast<const char*>(pszName), EACCES))
                                                              .c_str()));
    }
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

// Whether pszName is the journal of a rules file that a user who may not write the rules made and that SQLite
// would not play back (see EJournalLeft): it holds no change to roll back, and it is no file of this run's to
// remove, so the rules are read as they stand without it, and it is told once. A hot one is left to the open,
// which refuses it by name: the rules are not read while a change of them may be cut off.
bool IsJournalNoneMayTake(const char* pszName)
{
    constexpr std::string_view s_strJournal = "-journal";
    if (!EndsWith(pszName, s_strJournal))
        return false;
    const std::string strDatabase(pszName, std::strlen(pszName) - s_strJournal.size());
    const std::vector<SRulesFile> vctServed = RulesFileOf(strDatabase.c_str());
    struct stat status = {};
    unsigned char byFirst = 0;
    const int fd = OpenJournalOf(strDatabase, status, byFirst);
    if (fd < 0)
        return false;
    ::close(fd);
    if (vctServed.empty() || MayHaveWrittenAny(status, vctServed))
        return false;
    const EJournalLeft eLeft = JournalLeftOf(strDatabase);
    if (eLeft == EJournalLeft::eHot || eLeft == EJournalLeft::eNone)
        return false;
    const char* pszWhy = eLeft == EJournalLeft::eEmpty    ? "it is empty"
                         : eLeft == EJournalLeft::eZeroed ? "its header is zeroed: the change it began was never committed"
                                                          : "the commit it belongs to took effect: its super-journal is gone";
    TellOncePerProcess(std::string("journal not taken ") + pszName,
                       "note: " + EscapeControlText(pszName) + " is left as it is: " +
                           NotFromAWriterText(status, strDatabase, &vctServed.front().rights) + ", and it holds no change to roll back (" +
                           pszWhy + "), so the rules were read as they stand; the next run of a user who may write the rules folder removes "
                           "it, which loses nothing of the rules");
    return true;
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

bool DbiHasFileRefusal()
{
    const SThreadState* pState = ThreadState();
    return pState && !pState->strRefusal.IsEmpty();
}

bool DbiHasJournalLeft(const std::filesystem::path& path) { return JournalLeftOf(path) == EJournalLeft::eHot; }

bool DbiHasSuperJournals(const std::filesystem::path& folder)
{
    std::vector<std::string> vctNames;
    if (!CFolderCall::NamesHeld(folder, vctNames))
        return false;
    return std::any_of(vctNames.begin(), vctNames.end(), [](const std::string& strName) { return strName.find(".sqlite-mj") != std::string::npos; });
}

void DbiRemoveEndedSuperJournals(const std::filesystem::path& folder) { RemoveEndedSuperJournals(folder, nullptr); }
