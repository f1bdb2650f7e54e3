#include "dbi/DbiFileVfs.h"
#include "dbi/DbiSideFiles.h"
#include "dbi/DbiReadMoment.h"

#include "afx/FolderCall.h"
#include "afx/FileWriters.h"
#include "afx/Path.h"
#include "afx/UserNames.h"
#include "afx/ToldOnce.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace DbiSideFiles
{

namespace {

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

} // namespace

// Reads the journal at path to its end: false (strWhy: why) where it cannot be, so that what it names cannot be
// told: this user may not open it, a read fails, or it changes while it is read (bUnderWay: a change being
// written, which a truncating or persistent commit also ends by cutting the journal short under the read).
// True with the super-journal it names (empty for none) where it was read, or is gone or no regular file (SQLite
// plays no such file back).
bool ReadJournalToItsEnd(const fs::path& journal, std::string& strSuper, std::string& strWhy, bool* pbUnderWay)
{
    strSuper.clear();
    if (pbUnderWay)
        *pbUnderWay = false;
    const int fd = CFolderCall::OpenHeld(journal, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int iErr = errno;
        struct stat standing = {};
        if (iErr == ENOENT || iErr == ELOOP || (CFolderCall::LStatHeld(journal, standing) == 0 && !S_ISREG(standing.st_mode)))
            return true;
        strWhy = WhySideFileUnreadable(journal, iErr);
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
    // Every byte, so that a journal whose middle cannot be read is never taken for one read. A read that ends
    // early found the journal shorter than it stood: it changed, which no failed read is.
    std::vector<char> vctBuffer(65536);
    off_t nAt = 0;
    int iErr = 0;
    bool bCutShort = false;
    while (nAt < before.st_size) {
        const ssize_t nRead = ::pread(fd, vctBuffer.data(), vctBuffer.size(), nAt);
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead < 0)
            iErr = errno;
        bCutShort = nRead == 0;
        if (nRead <= 0)
            break;
        nAt += nRead;
    }
    struct stat after = {};
    const bool bStill = !bCutShort && ::fstat(fd, &after) == 0 && after.st_size == before.st_size &&
                        after.st_mtim.tv_sec == before.st_mtim.tv_sec && after.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
    if (iErr == 0 && bStill)
        strSuper = SuperJournalNamedIn(fd, after);
    ::close(fd);
    if (iErr != 0) {
        strWhy = "a read of it failed (" + std::string(std::strerror(iErr)) + ")";
    } else if (!bStill) {
        strWhy = "it changed while it was read: a change of the rules is being written";
        if (pbUnderWay)
            *pbUnderWay = true;
    }
    return iErr == 0 && bStill;
}

namespace {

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

} // namespace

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
        bool bUnderWay = false;
        if (ReadJournalToItsEnd(journal, strSuper, strWhy, &bUnderWay)) {
            if (!strSuper.empty())
                vctNamed.push_back(fs::path(strSuper).filename().string());
            continue;
        }
        bEveryJournalRead = false;
        DbiKeepUnreadSideFile(CString::FromUtf8(UnreadableSideFileText(journal, ESide::eJournal, strWhy, bUnderWay).c_str()),
                              "Until then every super-journal beside the rules is kept, which a journal that cannot be read may name.");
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

namespace {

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

} // namespace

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

// Whether pszName is the journal of a rules file that a user who may not write the rules made and that SQLite
// would not play back (see EJournalLeft): it holds no change to roll back, and it is no file of this run's to
// remove, so the rules are read as they stand without it, and it is told once. A hot one is left to the open,
// which refuses it by name: the rules are not read while a change of them may be cut off.
bool IsJournalNoneMayTake(const char* pszName)
{
    constexpr std::string_view s_strJournal = "-journal";
    if (!std::string_view(pszName).ends_with(s_strJournal))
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

} // namespace DbiSideFiles

using namespace DbiSideFiles;

bool DbiHasJournalLeft(const std::filesystem::path& path) { return JournalLeftOf(path) == EJournalLeft::eHot; }

bool DbiHasSuperJournals(const std::filesystem::path& folder)
{
    std::vector<std::string> vctNames;
    if (!CFolderCall::NamesHeld(folder, vctNames))
        return false;
    return std::any_of(vctNames.begin(), vctNames.end(), [](const std::string& strName) { return strName.find(".sqlite-mj") != std::string::npos; });
}

void DbiRemoveEndedSuperJournals(const std::filesystem::path& folder) { RemoveEndedSuperJournals(folder, nullptr); }
