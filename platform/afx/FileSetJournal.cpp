#include "afx/FileSetJournal.h"

#include "afx/FileException.h"
#include "afx/FolderCall.h"
#include "afx/FolderLocks.h"
#include "afx/NameChange.h"
#include "afx/Path.h"
#include "afx/RunMark.h"
#include "afx/ToldOnce.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using ELook = CNameChange::ELook;

// A journal's lines: a head, one line per file (the kind, the temporary name, the target name, the name that
// keeps the target's old content, the witness of the new file, the identity of its content and the folder
// of the file, empty for the journal's own folder, and that folder's "<device>:<inode>", tab-separated), and an
// end line; a journal without its end
// line was cut while written, before any name changed, and so is an empty one, which is how a run marks a
// set whole whose journal it could not remove. The witness is a second name of the new file
// ("<target>.tmp-<run mark>-<random>", which only this run makes), linked before the first rename and
// removed after the journal: while it and the final name name one file, no other file can be there, whatever
// bytes and times the other holds, and neither a reused inode number nor a folder mounted again under
// another device number can fool it. Where they name two files (the witness or the final name copied, a
// folder copied without its links) or the file system has no links, the identity of the content ("<modified
// s>.<ns>:<bytes>:<digest>") serves, and only as far as it can: a time of whole seconds cannot tell two files
// of the same bytes apart, and such a set is left to the user, named.
// The folder's number tells a folder that took the name of the run's since (the output folder renamed and made
// anew, a disk not mounted yet, whose bare mount point holds none of the set's names) from the run's own: the
// names of such a folder tell nothing of the set, which is then left. Its device is written but not compared, as
// a disk mounted again gets another device number and keeps its inode numbers.
// Journals of earlier versions are still taken back: "tarmex file set 5" without the folder's number, "tarmex
// file set 4" without the folder, "tarmex file set
// 3" by the identity of the content alone, "tarmex file set 2" by "<device>:<inode>", by the inode alone (the
// folder fixes the device) and only for a file written before the journal was, which a file that took a freed
// inode number later never is.
constexpr const char* s_pszJournalMark = ".pair";
constexpr const char* s_pszJournalHead = "tarmex file set 6";
constexpr const char* s_pszUnnumberedFolderJournalHead = "tarmex file set 5";
constexpr const char* s_pszOneFolderJournalHead = "tarmex file set 4";
constexpr const char* s_pszContentJournalHead = "tarmex file set 3";
constexpr const char* s_pszEarlierJournalHead = "tarmex file set 2";
constexpr const char* s_pszJournalEnd = "end";
constexpr std::size_t s_nMaxJournalBytes = 64 * 1024;

// Which file a name holds, by what it holds and when it was written. A file is its bytes: equal sizes,
// modification times to the nanosecond and digests of the bytes mean the same file to every purpose here,
// whatever its inode and device.
struct SFileIdentity
{
    long long nModifiedSeconds = 0;
    long nModifiedNanoseconds = 0;
    unsigned long long nBytes = 0;
    unsigned long long nDigest = 0; // FNV-1a of the bytes
    bool operator==(const SFileIdentity&) const = default;
};

// The identity of an earlier version's journal entry, and the moment that journal was written.
struct SEarlierIdentity
{
    unsigned long long nInode = 0;
    struct timespec journalWritten = {};
};

// The FNV-1a digest of what fd holds from its start; false when it cannot be read whole.
bool DigestOf(int fd, unsigned long long nBytes, unsigned long long& nDigest)
{
    nDigest = 0xcbf29ce484222325ull;
    char buffer[65536];
    unsigned long long nRead = 0;
    while (nRead < nBytes) {
        const ssize_t n = ::pread(fd, buffer, static_cast<size_t>(std::min<unsigned long long>(sizeof buffer, nBytes - nRead)),
                                  static_cast<off_t>(nRead));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        for (ssize_t i = 0; i < n; ++i) {
            nDigest ^= static_cast<unsigned char>(buffer[i]);
            nDigest *= 0x100000001b3ull;
        }
        nRead += static_cast<unsigned long long>(n);
    }
    return nRead == nBytes;
}

// The identity of the regular file at path, not followed when it is a link. With pExpected, the digest is
// read only when the size matches it (a file of another size is another file, whatever its time).
// False when it cannot be had.
bool IdentityOf(const fs::path& path, SFileIdentity& identity, const SFileIdentity* pExpected = nullptr)
{
    const int fd = CFolderCall::Open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status = {};
    bool bHad = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (bHad) {
        identity = SFileIdentity{static_cast<long long>(status.st_mtim.tv_sec), static_cast<long>(status.st_mtim.tv_nsec),
                                 static_cast<unsigned long long>(status.st_size), 0};
        // Bytes of the same length are read also under another time: a copy may not have kept it.
        const bool bWorthReading = !pExpected || identity.nBytes == pExpected->nBytes;
        if (bWorthReading)
            bHad = DigestOf(fd, identity.nBytes, identity.nDigest);
        else
            identity.nDigest = ~pExpected->nDigest; // differs already; no need to read it
    }
    ::close(fd);
    return bHad;
}

std::string IdentityText(const SFileIdentity& identity)
{
    char sz[96];
    std::snprintf(sz, sizeof sz, "%lld.%09ld:%llu:%016llx", identity.nModifiedSeconds, identity.nModifiedNanoseconds, identity.nBytes,
                  identity.nDigest);
    return sz;
}

// Decimal digits (at most 20) or, with bHex, hexadecimal ones (at most 16) as a number.
bool ParseDigits(std::string_view strDigits, unsigned long long& nValue, bool bHex = false)
{
    if (strDigits.empty() || strDigits.size() > (bHex ? 16u : 20u))
        return false;
    nValue = 0;
    for (char c : strDigits) {
        unsigned uDigit = 0;
        if (c >= '0' && c <= '9')
            uDigit = static_cast<unsigned>(c - '0');
        else if (bHex && c >= 'a' && c <= 'f')
            uDigit = static_cast<unsigned>(c - 'a' + 10);
        else
            return false;
        const unsigned long long nBase = bHex ? 16 : 10;
        if (nValue > (~0ull - uDigit) / nBase)
            return false;
        nValue = nValue * nBase + uDigit;
    }
    return true;
}

bool ParseIdentity(const std::string& strText, SFileIdentity& identity)
{
    const std::string_view str(strText);
    const std::size_t nPoint = str.find('.');
    const std::size_t nColon = str.find(':');
    const std::size_t nSecond = nColon == std::string_view::npos ? std::string_view::npos : str.find(':', nColon + 1);
    unsigned long long nSeconds = 0;
    unsigned long long nNanoseconds = 0;
    if (nPoint == std::string_view::npos || nColon == std::string_view::npos || nSecond == std::string_view::npos || nPoint > nColon ||
        !ParseDigits(str.substr(0, nPoint), nSeconds) || !ParseDigits(str.substr(nPoint + 1, nColon - nPoint - 1), nNanoseconds) ||
        !ParseDigits(str.substr(nColon + 1, nSecond - nColon - 1), identity.nBytes) ||
        !ParseDigits(str.substr(nSecond + 1), identity.nDigest, true) || nSeconds > static_cast<unsigned long long>(LLONG_MAX) ||
        nNanoseconds > 999999999ull)
        return false;
    identity.nModifiedSeconds = static_cast<long long>(nSeconds);
    identity.nModifiedNanoseconds = static_cast<long>(nNanoseconds);
    return true;
}

// "<device>:<inode>": a folder's number, or a file's in an earlier version's journal.
bool ParseDeviceAndInode(const std::string& strText, unsigned long long& nDevice, unsigned long long& nInode)
{
    const std::size_t nColon = strText.find(':');
    return nColon != std::string::npos && ParseDigits(std::string_view(strText).substr(0, nColon), nDevice) &&
           ParseDigits(std::string_view(strText).substr(nColon + 1), nInode);
}

// What a name holds, without following a link.
enum class EEntry
{
    eMissing,
    eOurs,       // a regular file of this user (or of the administrator)
    eForeign,    // another user's file, or no regular file
    eCannotTell, // the look failed
};

// Removes a name, in a held folder through the hold (see CHeldFolder); what the removal answered is learned
// by looking where it matters.
void Unlink(const fs::path& path) { CFolderCall::Unlink(path); }

// Files that a run trusts in a folder others may write into (a job folder shared by all users): only
// its own user's, or the administrator's, regular files. Another user may put any name there, a journal
// that names our files or a link in place of a temporary file.
bool IsTrustedOwner(uid_t uid) { return uid == ::geteuid() || uid == 0; }

EEntry LookAt(const fs::path& path, const char** ppszWhy = nullptr, struct stat* pStatus = nullptr)
{
    struct stat status = {};
    if (CFolderCall::LStat(path, status) != 0)
        return CNameChange::IsNameMissing(errno) ? EEntry::eMissing : EEntry::eCannotTell;
    if (pStatus)
        *pStatus = status;
    const char* pszWhy = !S_ISREG(status.st_mode) ? "it is no regular file" : !IsTrustedOwner(status.st_uid) ? "it belongs to another user" : nullptr;
    if (ppszWhy)
        *ppszWhy = pszWhy;
    return pszWhy ? EEntry::eForeign : EEntry::eOurs;
}

// Tells the user, once per run, of a file the clean-up leaves where it is although its name is one this
// program makes for a while: it may be a plant, or a set that cannot be sorted out now, and it is up to the
// user to look.
void TellLeftAlone(const fs::path& path, const char* pszWhy)
{
    // Its name is anybody's choice: shown with its controls escaped.
    TellOncePerProcess(path.string() + "\tleft", EscapeControlText(path.string()) + " is left alone: " + pszWhy);
}

struct SJournalEntry
{
    // 'n': a name that may not be replaced; 'f': a name that may be replaced, free when the set began;
    // 'r': a name whose file the set replaces.
    char chKind = 'n';
    fs::path folder;        // where its names lie
    std::optional<CNameChange::SKey> folderKey; // the folder when the journal was written; none in earlier versions
    std::string strStaged;  // names in that folder
    std::string strTarget;
    std::string strAside;   // empty for 'n'
    std::string strWitness; // a second name of the new file; empty where the file system has no links
    SFileIdentity identity; // the new file, under its temporary name or its target
    std::optional<SEarlierIdentity> earlier; // instead, in a journal of an earlier version

    fs::path Staged() const { return folder / strStaged; }
    fs::path Target() const { return folder / strTarget; }
    fs::path Aside() const { return strAside.empty() ? fs::path() : folder / strAside; }
    fs::path Witness() const { return strWitness.empty() ? fs::path() : folder / strWitness; }
};

// The journal a set keeps in folder: named after the temporary name of its first file there.
fs::path JournalIn(const fs::path& folder, const std::vector<SJournalEntry>& vctEntries)
{
    for (const SJournalEntry& entry : vctEntries) {
        if (entry.folder == folder)
            return folder / (entry.strStaged + s_pszJournalMark);
    }
    return fs::path();
}

// The folders of a set, the first file's first.
std::vector<fs::path> FoldersOf(const std::vector<SJournalEntry>& vctEntries)
{
    std::vector<fs::path> vctFolders;
    for (const SJournalEntry& entry : vctEntries) {
        if (std::find(vctFolders.begin(), vctFolders.end(), entry.folder) == vctFolders.end())
            vctFolders.push_back(entry.folder);
    }
    return vctFolders;
}

enum class EHolds
{
    eYes,
    eNotMoved,    // the run's file is still under its temporary name: the final name holds what it held
    eWrittenSince,// the run's file took the name, and something was written there since (into it or in its place)
    eUndecided,   // the names cannot tell: the set is left to the user
};

// Whether the final name of the entry (status: what it holds, a regular file of ours) holds the file the
// entry's run put there, and why not when that cannot be told.
EHolds HoldsRunFile(const SJournalEntry& entry, const struct stat& status, const char** ppszWhy)
{
    if (entry.earlier) {
        const timespec& written = entry.earlier->journalWritten;
        const bool bWrittenBefore = status.st_mtim.tv_sec < written.tv_sec ||
                                    (status.st_mtim.tv_sec == written.tv_sec && status.st_mtim.tv_nsec <= written.tv_nsec);
        return static_cast<unsigned long long>(status.st_ino) == entry.earlier->nInode && bWrittenBefore ? EHolds::eYes : EHolds::eNotMoved;
    }
    const CNameChange::SKey targetKey{status.st_dev, status.st_ino};
    auto cannotLook = [&] {
        *ppszWhy = "a name of its set cannot be looked at now; it and its run's files stay for a later run";
        return EHolds::eUndecided;
    };
    if (!entry.strWitness.empty()) {
        CNameChange::SKey witnessKey;
        const EEntry eWitness = LookAt(entry.Witness());
        if (eWitness == EEntry::eCannotTell)
            return cannotLook();
        const ELook eKey = eWitness == EEntry::eOurs ? CNameChange::KeyOf(entry.Witness(), witnessKey) : ELook::eNo;
        if (eKey == ELook::eCannotTell)
            return cannotLook();
        if (eKey == ELook::eYes) {
            // The very file the run made: its own while nobody wrote into it since.
            if (witnessKey == targetKey) {
                const bool bUnwritten = static_cast<unsigned long long>(status.st_size) == entry.identity.nBytes &&
                                        status.st_mtim.tv_sec == entry.identity.nModifiedSeconds &&
                                        status.st_mtim.tv_nsec == entry.identity.nModifiedNanoseconds;
                return bUnwritten ? EHolds::eYes : EHolds::eWrittenSince;
            }
            // Still under its temporary name: not moved, and the final name holds another file.
            CNameChange::SKey stagedKey;
            const ELook eStaged = CNameChange::KeyOf(entry.Staged(), stagedKey);
            if (eStaged == ELook::eCannotTell)
                return cannotLook();
            if (eStaged == ELook::eYes && stagedKey == witnessKey)
                return EHolds::eNotMoved;
        }
    }
    // A file still under its temporary name was not moved (where the system has no links, or where the names
    // are copies of each other, as in a folder copied without its links); a temporary name left by a link and a
    // failed removal is a second name of the final one, which tells nothing.
    struct stat stagedStatus = {};
    const EEntry eStaged = LookAt(entry.Staged(), nullptr, &stagedStatus);
    if (eStaged == EEntry::eCannotTell)
        return cannotLook();
    if (eStaged != EEntry::eMissing && !(stagedStatus.st_dev == status.st_dev && stagedStatus.st_ino == status.st_ino))
        return EHolds::eNotMoved;
    // The witness names another file than the final name (a copy of either, a folder copied without its
    // links) or the file system gave none: what the final name holds tells.
    SFileIdentity now;
    if (!IdentityOf(entry.Target(), now, &entry.identity)) {
        *ppszWhy = "a file it names cannot be read whole now, so it cannot be told whether that file is its run's";
        return EHolds::eUndecided;
    }
    if (now.nBytes == entry.identity.nBytes && now.nDigest == entry.identity.nDigest) {
        // The run's bytes under another time: another run's file of the same bytes, written later, while the
        // witness keeps the run's time; but where the witness lost it too, the folder was copied without its
        // times, and the file may as well be a copy of the run's.
        if (now != entry.identity) {
            SFileIdentity witness;
            if (!entry.strWitness.empty() && IdentityOf(entry.Witness(), witness, &entry.identity) && witness == entry.identity)
                return EHolds::eWrittenSince;
            *ppszWhy = "a file it names holds its run's bytes under another time, and so do the other names of its run (a folder "
                       "copied without its times?), so it cannot be told whether that file is its run's";
            return EHolds::eUndecided;
        }
        if (entry.identity.nModifiedNanoseconds == 0) {
            *ppszWhy = "its file system keeps whole seconds, so a file of the same bytes that another run wrote within the same "
                       "second cannot be told from its run's";
            return EHolds::eUndecided;
        }
        return EHolds::eYes;
    }
    return EHolds::eWrittenSince;
}

bool EndsWith(std::string_view strText, std::string_view strEnd)
{
    return strText.size() >= strEnd.size() && strText.substr(strText.size() - strEnd.size()) == strEnd;
}

// Writes and syncs the journal in folder; answers 0 or the errno.
int WriteJournal(const fs::path& folder, const std::vector<SJournalEntry>& vctEntries)
{
    std::string strText = std::string(s_pszJournalHead) + "\n";
    for (const SJournalEntry& entry : vctEntries) {
        strText += std::string(1, entry.chKind) + "\t" + entry.strStaged + "\t" + entry.strTarget + "\t" + entry.strAside + "\t" +
                   entry.strWitness + "\t" + IdentityText(entry.identity) + "\t" + (entry.folder == folder ? std::string() : entry.folder.string()) +
                   "\t" + std::to_string(entry.folderKey->device) + ":" + std::to_string(entry.folderKey->inode) + "\n";
    }
    strText += std::string(s_pszJournalEnd) + "\n";
    const fs::path journal = JournalIn(folder, vctEntries);
    const int fd = CFolderCall::Open(journal, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    int iErr = 0;
    for (std::size_t nDone = 0; nDone < strText.size() && iErr == 0;) {
        const ssize_t n = ::write(fd, strText.data() + nDone, strText.size() - nDone);
        if (n > 0)
            nDone += static_cast<std::size_t>(n);
        else if (errno != EINTR)
            iErr = errno;
    }
    if (iErr == 0 && ::fsync(fd) != 0)
        iErr = errno;
    ::close(fd);
    if (iErr != 0)
        Unlink(journal);
    return iErr;
}

// Whether a journal's folder field names a folder a set may lie in: empty (the journal's own folder) or a
// whole path without "." or ".." in it.
bool IsSetFolder(const std::string& strFolder)
{
    if (strFolder.empty())
        return true;
    const fs::path folder(strFolder);
    return folder.is_absolute() && std::none_of(folder.begin(), folder.end(), [](const fs::path& part) { return part == "." || part == ".."; });
}

enum class EJournal
{
    eTakeBack, // read whole: the entries say what to take back
    eCut,      // cut while written, before any name changed, or emptied by a run whose set stood: only the journal goes
    eWhole,    // the set is whole (its first journal is gone, or its run marked it whole): only the journal goes
    eLeave,    // not to be trusted, or its set cannot be told now: it and the files of its run stay
};

// Reads the journal strName in folder, left by process lPid. eLeave when it cannot be trusted or read: another
// user's or no regular file, a read that failed (strWhy says which), or naming anything but that process's
// temporary names for names fnOurs accepts. Only a text read whole without a fault can be a cut journal.
EJournal ReadJournal(const fs::path& folder, const std::string& strName, long lPid, const std::function<bool(const CString&)>& fnOurs,
                     std::vector<SJournalEntry>& vctEntries, std::string& strWhy)
{
    vctEntries.clear();
    strWhy.clear();
    // Opened without following a link and looked at as opened: what is read is what was judged.
    const int fd = CFolderCall::Open(folder / strName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        strWhy = errno == ELOOP ? "it is no regular file" : "it cannot be read (" + std::string(std::strerror(errno)) + ")";
        return EJournal::eLeave;
    }
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || !IsTrustedOwner(status.st_uid)) {
        strWhy = S_ISREG(status.st_mode) ? "it belongs to another user" : "it is no regular file";
        ::close(fd);
        return EJournal::eLeave;
    }
    std::string strText(s_nMaxJournalBytes + 1, '\0');
    std::size_t nRead = 0;
    int iReadErr = 0;
    while (nRead < strText.size()) {
        const ssize_t n = ::read(fd, strText.data() + nRead, strText.size() - nRead);
        if (n > 0)
            nRead += static_cast<std::size_t>(n);
        else if (n == 0)
            break;
        else if (errno != EINTR) {
            iReadErr = errno;
            break;
        }
    }
    ::close(fd);
    // A read that failed (a network share's EIO or ESTALE) says nothing of how far the journal was written:
    // what was read is no cut journal, and its run's files stay for a later run.
    if (iReadErr != 0) {
        strWhy = "it cannot be read (" + std::string(std::strerror(iReadErr)) + "); it and its run's files stay for a later run";
        return EJournal::eLeave;
    }
    strText.resize(nRead);
    strWhy = "it is no file set this program can take back";
    if (strText.size() > s_nMaxJournalBytes)
        return EJournal::eLeave;
    std::vector<std::string> vctLines;
    for (std::size_t nAt = 0; nAt < strText.size();) {
        const std::size_t nEnd = strText.find('\n', nAt);
        if (nEnd == std::string::npos)
            break; // a cut last line
        vctLines.push_back(strText.substr(nAt, nEnd - nAt));
        nAt = nEnd + 1;
    }
    // A journal of this version or of an earlier one; which one is known only once its head is whole.
    const std::string strHeadLine = std::string(s_pszJournalHead) + "\n";
    if (strText.size() < strHeadLine.size())
        return strHeadLine.compare(0, strText.size(), strText) == 0 ? EJournal::eCut : EJournal::eLeave; // cut within its head
    const bool bEarlier = vctLines.front() == s_pszEarlierJournalHead;
    const bool bFolderKeys = vctLines.front() == s_pszJournalHead;
    const bool bFolders = bFolderKeys || vctLines.front() == s_pszUnnumberedFolderJournalHead;
    const bool bWitnessed = bFolders || vctLines.front() == s_pszOneFolderJournalHead;
    if (!bWitnessed && vctLines.front() != s_pszContentJournalHead && !bEarlier)
        return EJournal::eLeave;
    if (vctLines.back() != s_pszJournalEnd)
        return EJournal::eCut;
    // A name of the set: that process's temporary name for strTarget.
    auto isTemporaryOf = [&](const std::string& strTemporary, const std::string& strTarget) {
        std::string strOf;
        return CRunMark::WriterOf(strTemporary, strOf) == lPid && strOf == strTarget;
    };
    for (std::size_t i = 1; i + 1 < vctLines.size(); ++i) {
        SJournalEntry entry;
        std::string strIdentity;
        std::string strFolder;
        std::string strFolderKey;
        std::vector<std::string*> vctFields = {&entry.strStaged, &entry.strTarget, &entry.strAside, &strIdentity};
        if (bWitnessed)
            vctFields.insert(vctFields.begin() + 3, &entry.strWitness);
        if (bFolders)
            vctFields.push_back(&strFolder);
        if (bFolderKeys)
            vctFields.push_back(&strFolderKey);
        const std::string& strLine = vctLines[i];
        if (strLine.size() < 2 || strLine[1] != '\t')
            return EJournal::eLeave;
        entry.chKind = strLine[0];
        std::size_t nAt = 2;
        for (std::string* pstrField : vctFields) {
            const std::size_t nTab = strLine.find('\t', nAt);
            *pstrField = strLine.substr(nAt, nTab == std::string::npos ? std::string::npos : nTab - nAt);
            nAt = nTab == std::string::npos ? strLine.size() + 1 : nTab + 1;
        }
        // 'f' and 'r' name where the target's old content is kept; 'n' has none.
        const bool bNamesOldPlace = entry.chKind == 'f' || entry.chKind == 'r';
        bool bIdentity = false;
        if (bEarlier) {
            SEarlierIdentity earlier;
            earlier.journalWritten = status.st_mtim;
            unsigned long long nDevice = 0; // not kept: the folder fixes it
            bIdentity = ParseDeviceAndInode(strIdentity, nDevice, earlier.nInode);
            entry.earlier = earlier;
        } else {
            bIdentity = ParseIdentity(strIdentity, entry.identity);
        }
        if (bFolderKeys) {
            unsigned long long nDevice = 0;
            unsigned long long nInode = 0;
            bIdentity = bIdentity && ParseDeviceAndInode(strFolderKey, nDevice, nInode);
            entry.folderKey = CNameChange::SKey{static_cast<dev_t>(nDevice), static_cast<ino_t>(nInode)};
        }
        if ((entry.chKind != 'n' && !bNamesOldPlace) || nAt != strLine.size() + 1 || entry.strTarget.empty() ||
            entry.strTarget.find('/') != std::string::npos || entry.strTarget == "." || entry.strTarget == ".." ||
            !isTemporaryOf(entry.strStaged, entry.strTarget) || bNamesOldPlace != !entry.strAside.empty() ||
            (bNamesOldPlace && !isTemporaryOf(entry.strAside, entry.strTarget)) ||
            (!entry.strWitness.empty() && !isTemporaryOf(entry.strWitness, entry.strTarget)) || !bIdentity ||
            !fnOurs(CString::FromUtf8(entry.strTarget)) || !IsSetFolder(strFolder))
            return EJournal::eLeave;
        entry.folder = strFolder.empty() ? folder : fs::path(strFolder);
        vctEntries.push_back(std::move(entry));
    }
    if (vctEntries.empty())
        return EJournal::eLeave;
    strWhy.clear();
    return EJournal::eTakeBack;
}

// A path as a message shows it: its bytes are the user's or the share's, its controls escaped.
std::string Shown(const fs::path& path) { return EscapeControlText(path.string()); }

// Clauses as a sentence reads them: "a, b and c".
std::string JoinClauses(const std::vector<std::string>& vctClauses)
{
    std::string strText;
    for (size_t i = 0; i < vctClauses.size(); ++i)
        strText += (i == 0 ? "" : i + 1 == vctClauses.size() ? " and " : ", ") + vctClauses[i];
    return strText;
}

// Why a set whose process ended cannot be taken back by what its names show, or empty when it can: a name of
// it cannot be looked at, a final name holds a file that neither is for certain the one the set put there nor
// for certain another, or the set's files disagree: one final name holds its run's file, another something
// written since. A set is taken back as one, so such a set keeps every old file and is left to the user.
std::string FindUndecided(const std::vector<SJournalEntry>& vctEntries)
{
    const SJournalEntry* pRuns = nullptr;
    const SJournalEntry* pWrittenSince = nullptr;
    for (const SJournalEntry& entry : vctEntries) {
        struct stat targetStatus = {};
        const EEntry eTarget = LookAt(entry.Target(), nullptr, &targetStatus);
        const fs::path aside = entry.Aside();
        if (eTarget == EEntry::eCannotTell || LookAt(entry.Staged()) == EEntry::eCannotTell ||
            (!aside.empty() && LookAt(aside) == EEntry::eCannotTell))
            return "a name of its set cannot be looked at now; it and its run's files stay for a later run";
        if (eTarget == EEntry::eMissing)
            continue;
        const char* pszWhy = nullptr;
        const EHolds eHolds = eTarget == EEntry::eOurs ? HoldsRunFile(entry, targetStatus, &pszWhy) : EHolds::eWrittenSince;
        if (eHolds == EHolds::eUndecided)
            return pszWhy;
        if (eHolds == EHolds::eYes && !pRuns)
            pRuns = &entry;
        if (eHolds == EHolds::eWrittenSince && !pWrittenSince)
            pWrittenSince = &entry;
    }
    if (pRuns && pWrittenSince)
        return Shown(pRuns->Target()) + " holds its run's file, but " + Shown(pWrittenSince->Target()) +
               " holds a file written since, so its set cannot be taken back as one; every old file of the set is kept";
    return std::string();
}

// Puts back what a set whose process ended had changed, last file first: a file that took a free name
// goes, a replaced one gets its old content back, temporary names go. A final name that no longer holds
// the file the set put there (a later run of another machine or container wrote it since) keeps what it
// holds; that entry is dropped, and its old content goes with it. A final name found empty (its new file
// taken away) gets its old content back. Temporary names that are not this user's regular files are left
// and told. An old file is removed only where another file took its name, or where it is a second name of
// what the final name holds, never because a rename failed otherwise: answers false when a name could not be
// put back, and the journal then stays with every file of its run. Safe to repeat after a kill of its own.
// REQUIRES: the folders are locked, and FindUndecided found nothing.
// strDone gets what a user sees changed ("<name> has its old file again, ...").
bool TakeBackSet(const std::vector<SJournalEntry>& vctEntries, std::string& strDone)
{
    std::vector<std::string> vctDone;     // a clause per final name, in the set's order
    std::vector<std::string> vctNumbered; // names that may not be replaced: numbered ones, whose number was taken
                                          // when their run began
    bool bSettled = true;
    auto oldAgain = [&](const fs::path& target) { vctDone.insert(vctDone.begin(), Shown(target) + " has its old file again"); };
    // The old file back under its free name; a name that another run's file took meanwhile keeps that file.
    auto putBack = [&](const fs::path& aside, const fs::path& target) {
        const CNameChange::SAnswer answer = CNameChange::RenameNoReplace(aside, target);
        if (answer.eState == CNameChange::EState::eNotDone && answer.iErr == EEXIST)
            Unlink(aside);
        else if (!answer.IsDone())
            bSettled = false;
        else
            oldAgain(target);
    };
    for (auto it = vctEntries.rbegin(); it != vctEntries.rend(); ++it) {
        const fs::path staged = it->Staged();
        const fs::path target = it->Target();
        const fs::path aside = it->Aside();
        const char* pszWhy = nullptr;
        const EEntry eStaged = LookAt(staged, &pszWhy);
        if (eStaged == EEntry::eForeign)
            TellLeftAlone(staged, pszWhy);
        const EEntry eAside = aside.empty() ? EEntry::eMissing : LookAt(aside, &pszWhy);
        if (eAside == EEntry::eForeign)
            TellLeftAlone(aside, pszWhy);
        const bool bOldKept = eAside == EEntry::eOurs;
        struct stat targetStatus = {};
        const EEntry eTarget = LookAt(target, nullptr, &targetStatus);
        if (eTarget == EEntry::eCannotTell || eStaged == EEntry::eCannotTell || eAside == EEntry::eCannotTell) {
            bSettled = false;
            continue;
        }
        // A name found empty (the new file taken away by hand or by a machine's pick-up, or never moved where
        // the old file was renamed aside) gets its old file back.
        if (eTarget == EEntry::eMissing) {
            if (bOldKept)
                putBack(aside, target);
        } else {
            const EHolds eHolds = eTarget == EEntry::eOurs ? HoldsRunFile(*it, targetStatus, &pszWhy) : EHolds::eWrittenSince;
            if (eHolds == EHolds::eUndecided) {
                bSettled = false;
                continue;
            }
            if (eHolds == EHolds::eYes) {
                if (bOldKept) {
                    if (!CNameChange::Rename(aside, target).IsDone())
                        bSettled = false;
                    else
                        oldAgain(target);
                } else if (it->chKind != 'r' && CNameChange::Remove(target) == ELook::eYes) {
                    if (it->chKind == 'n')
                        vctNumbered.insert(vctNumbered.begin(), Shown(target));
                    else
                        vctDone.insert(vctDone.begin(), Shown(target) + " was removed (the name was free before that run)");
                }
            } else if (bOldKept) {
                // Not moved (the old file linked aside is a second name of the target), or moved and its name
                // taken by another file since, which supersedes the old one.
                Unlink(aside);
                if (eHolds == EHolds::eWrittenSince)
                    vctDone.insert(vctDone.begin(), Shown(target) + " keeps the file written there since");
            }
        }
        if (eStaged == EEntry::eOurs)
            Unlink(staged);
    }
    strDone = JoinClauses(vctDone);
    if (!vctNumbered.empty())
        strDone += (strDone.empty() ? "" : "; ") + JoinClauses(vctNumbered) +
                   (vctNumbered.size() > 1 ? " were removed, and their number stays unused" : " was removed, and its number stays unused");
    return bSettled;
}

// Whether the temporary files of ended runs for the target strTarget are the clean-up's to remove: names
// fnOurs accepts, and the probe that a run makes in any folder.
bool IsSwept(const std::string& strTarget, const std::function<bool(const CString&)>& fnOurs)
{
    return strTarget == CRunMark::s_pszProbeName || fnOurs(CString::FromUtf8(strTarget));
}

// The temporary files of ended runs in folder for names fnOurs accepts, and the journals of ended runs:
// what the clean-up looks at. Whether there is any, before the folder is locked for it; a journal whose run
// cannot be told ended or not is named on the way.
bool AnyAbandoned(const fs::path& folder, const std::function<bool(const CString&)>& fnOurs)
{
    bool bAny = false;
    std::vector<std::string> vctNames;
    CFolderCall::Names(folder, vctNames);
    for (std::string strName : vctNames) {
        const bool bJournal = EndsWith(strName, s_pszJournalMark);
        if (bJournal)
            strName.resize(strName.size() - std::string_view(s_pszJournalMark).size());
        std::string strTarget;
        // A journal of a run whose process-number space is not known (no /proc) is never followed: whether its
        // run has ended cannot be told. It is named, not passed over in silence.
        if (bJournal && CRunMark::IsOfUnknownSpace(strName, strTarget)) {
            if (fnOurs(CString::FromUtf8(strTarget)))
                TellLeftAlone(folder / (strName + s_pszJournalMark),
                              "the process-number space of the run that wrote it cannot be known (/proc is not mounted where it ran, or "
                              "here), so it cannot be told whether that run has ended, and no run takes its set back. Once no run "
                              "writes into this folder, the names it lists are that run's: its new files under temporary names, and "
                              "the old files it replaced; keep under each name the file you want, then remove the journal and those "
                              "names");
            continue;
        }
        if (!CRunMark::EndedWritersOf(strName, strTarget).empty() && IsSwept(strTarget, fnOurs))
            bAny = true;
    }
    return bAny;
}

// The journals in folder of runs that ended, for names fnOurs accepts, with their runs; pids of runs whose
// journals are not the clean-up's to follow (a run that lives, names of others) go to setKept.
std::vector<std::pair<std::string, long>> EndedJournalsIn(const fs::path& folder, const std::function<bool(const CString&)>& fnOurs,
                                                          std::set<long>& setKept)
{
    std::vector<std::pair<std::string, long>> vctJournals;
    std::vector<std::string> vctNames;
    CFolderCall::Names(folder, vctNames);
    for (const std::string& strName : vctNames) {
        if (!EndsWith(strName, s_pszJournalMark))
            continue;
        std::string strTarget;
        const long lPid = CRunMark::WriterOf(strName.substr(0, strName.size() - std::string_view(s_pszJournalMark).size()), strTarget);
        if (lPid <= 0)
            continue;
        if (CRunMark::IsRunning(lPid) || !fnOurs(CString::FromUtf8(strTarget)))
            setKept.insert(lPid);
        else
            vctJournals.emplace_back(strName, lPid);
    }
    return vctJournals;
}

// Whether the set of a journal in another folder than its first file's is whole: its first journal is gone
// or was emptied. eTakeBack while that one stands; eLeave (strWhy says why) when it cannot be told.
EJournal FirstJournalState(const fs::path& first, long lPid, const std::function<bool(const CString&)>& fnOurs, std::string& strWhy)
{
    // REQUIRES: the first folder was found to be the one its run wrote into (LockedFolderFault): a journal
    // missing there is a set made whole, not a folder away.
    switch (LookAt(first)) {
    case EEntry::eMissing: return EJournal::eWhole;
    case EEntry::eCannotTell:
        strWhy = "the journal of its set in " + Shown(first.parent_path()) + " cannot be looked at now";
        return EJournal::eLeave;
    case EEntry::eForeign: strWhy = "the journal of its set in " + Shown(first.parent_path()) + " is not this user's"; return EJournal::eLeave;
    case EEntry::eOurs: break;
    }
    std::vector<SJournalEntry> vctFirst;
    const EJournal eFirst = ReadJournal(first.parent_path(), first.filename().string(), lPid, fnOurs, vctFirst, strWhy);
    return eFirst == EJournal::eCut ? EJournal::eWhole : eFirst;
}

// The folder of a set as its journal recorded it; none in a journal of an earlier version.
std::optional<CNameChange::SKey> RecordedKeyOf(const fs::path& folder, const std::vector<SJournalEntry>& vctEntries)
{
    for (const SJournalEntry& entry : vctEntries) {
        if (entry.folder == folder)
            return entry.folderKey;
    }
    return std::nullopt;
}

// Whether a folder that leads to key is another folder than the one recorded. Its inode number decides: a disk
// mounted again keeps its inode numbers under another device number.
bool IsOtherFolder(const CNameChange::SKey& key, const std::optional<CNameChange::SKey>& recorded)
{
    return recorded && recorded->inode != key.inode;
}

// Why the folder of a set cannot be looked into for it, before it is locked: missing (renamed, a disk not
// mounted yet), not to be opened, or another folder than its run wrote into; empty when it can. A missing
// folder is never read as "every name free".
std::string FolderFault(const fs::path& folder, const std::optional<CNameChange::SKey>& recorded)
{
    const std::string strStay = "; the set is left as it is, with its old files, until its folder is back";
    struct stat status = {};
    if (CFolderCall::Stat(folder, status) != 0)
        return CNameChange::IsNameMissing(errno) ? "its folder " + Shown(folder) + " is missing" + strStay
                                    : "its folder " + Shown(folder) + " cannot be looked at (" + std::strerror(errno) + ")" + strStay;
    if (!S_ISDIR(status.st_mode))
        return "its folder " + Shown(folder) + " is no folder now" + strStay;
    if (IsOtherFolder(CNameChange::SKey{status.st_dev, status.st_ino}, recorded))
        return "its folder " + Shown(folder) + " is another folder than the one its run wrote into" + strStay;
    return std::string();
}

// The same for every folder of a set but the one cleaned, as the locks hold them: a folder that could not be
// opened and locked, or that another folder replaced since it was looked at, leaves the set.
std::string LockedFolderFault(const CFolderLocks& locks, const fs::path& folder, const std::vector<SJournalEntry>& vctEntries)
{
    for (const fs::path& other : FoldersOf(vctEntries)) {
        if (other == folder)
            continue;
        CNameChange::SKey key;
        if (!locks.IsLocked(other, key))
            return "its folder " + Shown(other) + " could not be opened and locked for this clean-up; it and its run's files stay for a later run";
        if (IsOtherFolder(key, RecordedKeyOf(other, vctEntries)))
            return "its folder " + Shown(other) + " is another folder than the one its run wrote into; the set is left as it is, with its old "
                   "files, until its folder is back";
    }
    return std::string();
}

// Whether the run of a set marked it whole where its journal could be neither removed nor emptied: every file
// stands under its final name as the run wrote it, and no temporary name or second name of the run's files is
// left. While a journal stands in flight, its witnesses stand: they go only after it, or, for such a set,
// instead of it.
bool IsMarkedWhole(const std::vector<SJournalEntry>& vctEntries)
{
    for (const SJournalEntry& entry : vctEntries) {
        SFileIdentity now;
        if (entry.earlier || entry.strWitness.empty() || LookAt(entry.Witness()) != EEntry::eMissing ||
            LookAt(entry.Staged()) != EEntry::eMissing || LookAt(entry.Target()) != EEntry::eOurs ||
            !IdentityOf(entry.Target(), now, &entry.identity) || now != entry.identity)
            return false;
    }
    return !vctEntries.empty();
}

// The final names of a set: "a and b".
std::string ListTargets(const std::vector<SJournalEntry>& vctEntries)
{
    std::vector<std::string> vctTargets;
    for (const SJournalEntry& entry : vctEntries)
        vctTargets.push_back(Shown(entry.Target()));
    return JoinClauses(vctTargets);
}

// What a user may do with a set that is left: which of the names there are its run's, and that they may go.
// Empty for a journal that was not read (it names nothing this program trusts).
std::string DescribeRunsFiles(const std::vector<SJournalEntry>& vctEntries)
{
    std::vector<std::string> vctNew;
    std::vector<std::string> vctOld;
    for (const SJournalEntry& entry : vctEntries) {
        for (const fs::path& path : {entry.Staged(), entry.Witness()}) {
            if (!path.empty() && LookAt(path) == EEntry::eOurs)
                vctNew.push_back(Shown(path));
        }
        if (!entry.Aside().empty() && LookAt(entry.Aside()) == EEntry::eOurs)
            vctOld.push_back(Shown(entry.Aside()) + " (the old file of " + Shown(entry.Target()) + ")");
    }
    if (vctNew.empty() && vctOld.empty())
        return std::string();
    std::string strText = ". The run that wrote " + ListTargets(vctEntries) + " ended before they were all in place";
    if (!vctNew.empty())
        strText += "; its new files (copies of what it put under those names) are also at " + JoinClauses(vctNew);
    if (!vctOld.empty())
        strText += "; the files it replaced are kept at " + JoinClauses(vctOld);
    return strText + ". To settle the set by hand, keep under each name the file you want (an old file renamed back to its name), "
                     "then remove the journal and these names";
}

// Removes the journal at path when it is this user's regular file; false when it stands afterwards.
bool RemoveJournal(const fs::path& journal)
{
    const EEntry eEntry = LookAt(journal);
    if (eEntry == EEntry::eMissing)
        return true;
    return eEntry == EEntry::eOurs && CNameChange::Remove(journal) == ELook::eYes;
}

// Removes path, trying once more after a moment where the first answer was a fault (a share that is away for
// a moment); 0 once the name is free, else the errno of the last try.
int RemoveTryingAgain(const fs::path& path)
{
    int iErr = 0;
    for (int iTry = 0; iTry < 2; ++iTry) {
        if (iTry > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        iErr = CFolderCall::Unlink(path) == 0 ? 0 : errno;
        const ELook eFree = CNameChange::IsFree(path);
        if (eFree == ELook::eYes)
            return 0;
        if (iErr == 0)
            iErr = eFree == ELook::eNo ? EBUSY : EIO;
    }
    return iErr;
}

// Empties the journal at path, synced: it then reads as cut before any name changed.
bool EmptyJournal(const fs::path& journal)
{
    const int fd = CFolderCall::Open(journal, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status = {};
    const bool bEmptied = ::ftruncate(fd, 0) == 0 && ::fsync(fd) == 0 && ::fstat(fd, &status) == 0 && status.st_size == 0;
    ::close(fd);
    return bEmptied;
}

} // namespace

CFileSetJournal::CFileSetJournal(const std::vector<SFile>& vctFiles) : m_vctOld(vctFiles.size())
{
    auto fail = [&](int iErr, const fs::path& target) {
        for (const fs::path& journal : m_vctJournals)
            Unlink(journal);
        for (const fs::path& witness : m_vctWitnesses)
            Unlink(witness);
        CFileException::ThrowErrno(iErr != 0 ? iErr : EIO, CStringFromPath(target));
    };
    std::vector<SJournalEntry> vctEntries;
    for (size_t i = 0; i < vctFiles.size(); ++i) {
        const fs::path& target = vctFiles[i].target;
        const fs::path& staged = vctFiles[i].staged;
        SJournalEntry entry;
        entry.folder = WholePath(target.has_parent_path() ? target.parent_path() : fs::path("."));
        if (!entry.folder.is_absolute())
            fail(ENOENT, target);
        entry.strStaged = staged.filename().string();
        entry.strTarget = target.filename().string();
        struct stat folderStatus = {};
        if (CFolderCall::Stat(entry.folder, folderStatus) != 0)
            fail(errno, target);
        entry.folderKey = CNameChange::SKey{folderStatus.st_dev, folderStatus.st_ino};
        if (!IdentityOf(staged, entry.identity))
            fail(errno, target);
        // No file but this one can be what a second name of it is while that name stands.
        for (int iAttempt = 0; iAttempt < 16; ++iAttempt) {
            const fs::path witness = CRunMark::TemporaryPathFor(target);
            const CNameChange::SAnswer link = CNameChange::Link(staged, witness);
            if (link.IsDone() || link.eState == CNameChange::EState::eCannotTell)
                m_vctWitnesses.push_back(witness);
            if (link.IsDone()) {
                entry.strWitness = witness.filename().string();
                break;
            }
            if (link.eState == CNameChange::EState::eCannotTell)
                fail(link.iErr, target);
            if (link.iErr != EEXIST)
                break; // a file system without links: the identity of the content serves
        }
        if (vctFiles[i].bReplace) {
            CNameChange::SKey key;
            const ELook eTarget = CNameChange::KeyOf(target, key);
            if (eTarget == ELook::eCannotTell)
                fail(errno, target);
            entry.chKind = eTarget == ELook::eYes ? 'r' : 'f';
            fs::path aside = CRunMark::TemporaryPathFor(target);
            for (int iAttempt = 0; iAttempt < 16 && CNameChange::IsFree(aside) != ELook::eYes; ++iAttempt)
                aside = CRunMark::TemporaryPathFor(target);
            m_vctOld[i] = aside;
            entry.strAside = aside.filename().string();
        }
        vctEntries.push_back(std::move(entry));
    }
    // A journal line holds its fields between tabs: a folder another folder's journal names cannot hold one.
    const std::vector<fs::path> vctFolders = FoldersOf(vctEntries);
    for (const SJournalEntry& entry : vctEntries) {
        if (vctFolders.size() > 1 && entry.folder.string().find_first_of("\t\n") != std::string::npos) {
            for (const fs::path& witness : m_vctWitnesses)
                Unlink(witness);
            CFileException::ThrowWithReason(EINVAL, CStringFromPath(entry.Target()),
                                            L"the name of its folder holds a tab or a line break, which the journal of files in "
                                            L"several folders cannot hold; nothing was changed");
        }
    }
    // The other folders' journals first: while the first folder's one is missing, no name has changed.
    for (size_t i = vctFolders.size(); i-- > 0;) {
        const int iErr = WriteJournal(vctFolders[i], vctEntries);
        if (iErr != 0)
            fail(iErr, vctFiles.front().target);
        m_vctJournals.insert(m_vctJournals.begin(), JournalIn(vctFolders[i], vctEntries));
    }
}

CFileSetJournal::EWhole CFileSetJournal::MarkWhole(CString& strCause)
{
    EWhole eWhole = EWhole::eRemoved;
    if (const int iErr = RemoveTryingAgain(m_vctJournals.front()); iErr != 0) {
        strCause = CString::FromUtf8(std::strerror(iErr));
        // An empty journal reads as one cut before any name changed: a later run removes it and leaves the names.
        if (EmptyJournal(m_vctJournals.front())) {
            eWhole = EWhole::eEmptied;
        } else {
            // A journal that stands whole without a witness of its files marks a set its run saw whole (see
            // IsMarkedWhole): a later run keeps the files and removes what is left. The old files stay with
            // the journal until then.
            bool bWitnessesGone = !m_vctWitnesses.empty() && m_vctWitnesses.size() == m_vctOld.size();
            for (const fs::path& witness : m_vctWitnesses)
                bWitnessesGone = CNameChange::Remove(witness) == ELook::eYes && bWitnessesGone;
            return bWitnessesGone ? EWhole::eMarkedWhole : EWhole::eStands;
        }
    }
    // A journal left in another folder is removed by a later run once the first one is gone.
    for (size_t i = 1; i < m_vctJournals.size(); ++i)
        Unlink(m_vctJournals[i]);
    for (const fs::path& witness : m_vctWitnesses)
        Unlink(witness);
    for (const fs::path& old : m_vctOld) {
        if (!old.empty())
            Unlink(old);
    }
    return eWhole;
}

bool CFileSetJournal::RemoveAfterTakingBack()
{
    for (size_t i = 1; i < m_vctJournals.size(); ++i)
        Unlink(m_vctJournals[i]);
    if (CNameChange::Remove(m_vctJournals.front()) != ELook::eYes)
        return false;
    for (const fs::path& witness : m_vctWitnesses)
        Unlink(witness);
    return true;
}

fs::path CFileSetJournal::FirstJournalOf(const fs::path& firstStaged)
{
    fs::path journal = firstStaged;
    journal += s_pszJournalMark;
    return journal;
}

std::string CFileSetJournal::IdentityTextOf(const fs::path& path)
{
    SFileIdentity identity;
    return IdentityOf(path, identity) ? IdentityText(identity) : std::string();
}

void CFileSetJournal::RemoveAbandoned(const fs::path& folder, const std::function<bool(const CString&)>& fnOurs)
{
    // Most runs find nothing: only then is the folder locked, and all of the clean-up happens under the
    // lock, so that no run of this machine changes the names while a journal is read and followed.
    if (!AnyAbandoned(folder, fnOurs))
        return;
    // A set that lies in several folders is taken back under the locks of all of them, taken in one go as
    // every writer takes them, so that no two runs wait on each other. A folder of the set that is missing,
    // cannot be opened or is another folder than its run wrote into is not locked (the clean-up makes no file
    // where it writes nothing), and its set is left.
    // A journal that could not be read then stays for a later run, as one that could not be read under them.
    std::set<long> setKept;
    std::vector<fs::path> vctLocked{folder};
    std::map<std::string, std::string> mapUnread;
    for (const auto& [strJournal, lPid] : EndedJournalsIn(folder, fnOurs, setKept)) {
        std::vector<SJournalEntry> vctEntries;
        std::string strWhy;
        const EJournal eJournal = ReadJournal(folder, strJournal, lPid, fnOurs, vctEntries, strWhy);
        if (eJournal == EJournal::eLeave)
            mapUnread[strJournal] = strWhy;
        // Only a journal trusted whole names folders to lock: another's could name any folder.
        for (const fs::path& other : eJournal == EJournal::eTakeBack ? FoldersOf(vctEntries) : std::vector<fs::path>()) {
            if (other == folder)
                continue;
            if (std::string strFault = FolderFault(other, RecordedKeyOf(other, vctEntries)); !strFault.empty())
                mapUnread[strJournal] = std::move(strFault);
            else
                vctLocked.push_back(other);
        }
    }
    std::optional<CFolderLocks> locks;
    try {
        locks.emplace(vctLocked);
    } catch (CFileException* pException) {
        pException->Delete(); // held too long by another run: its files and ours wait for a later run
        return;
    }
    // First the sets a killed run left half renamed: their old files are among the temporary files.
    // A journal that stays keeps every temporary file of its run with it.
    setKept.clear();
    std::set<long> setTold; // runs whose files were told of with their set
    for (const auto& [strJournal, lPid] : EndedJournalsIn(folder, fnOurs, setKept)) {
        const fs::path journal = folder / strJournal;
        std::vector<SJournalEntry> vctEntries;
        std::string strWhy;
        const auto itUnread = mapUnread.find(strJournal);
        EJournal eJournal = ReadJournal(folder, strJournal, lPid, fnOurs, vctEntries, strWhy);
        if (itUnread != mapUnread.end()) {
            eJournal = EJournal::eLeave;
            strWhy = itUnread->second;
        }
        const std::vector<fs::path> vctFolders = FoldersOf(vctEntries);
        bool bWholeSet = false;
        if (eJournal == EJournal::eTakeBack) {
            const fs::path first = JournalIn(vctFolders.front(), vctEntries);
            if (JournalIn(folder, vctEntries) != journal) {
                eJournal = EJournal::eLeave;
                strWhy = "it is no file set this program can take back";
            } else if (std::string strFault = LockedFolderFault(*locks, folder, vctEntries); !strFault.empty()) {
                eJournal = EJournal::eLeave;
                strWhy = std::move(strFault);
            } else if (first != journal) {
                eJournal = FirstJournalState(first, lPid, fnOurs, strWhy);
            } else if (IsMarkedWhole(vctEntries)) {
                // Its run could neither remove nor empty it once every file stood, and said so: the set is whole.
                eJournal = EJournal::eWhole;
                bWholeSet = true;
            }
        }
        if (eJournal == EJournal::eTakeBack) {
            std::string strDone;
            if (std::string strUndecided = FindUndecided(vctEntries); !strUndecided.empty()) {
                eJournal = EJournal::eLeave;
                strWhy = std::move(strUndecided);
            } else if (!TakeBackSet(vctEntries, strDone)) {
                eJournal = EJournal::eLeave;
                strWhy = "not every name of its set could be put back now; it and its run's files stay for a later run";
            } else {
                locks->Sync();
                // Taken back: the set's journals in its other folders go first, this one last.
                for (const fs::path& other : vctFolders) {
                    if (other != folder)
                        RemoveJournal(JournalIn(other, vctEntries));
                }
                setTold.insert(lPid);
                TellOncePerProcess(journal.string() + "\ttaken back",
                         "the files of a run that ended before they were all in place were taken back" +
                             (strDone.empty() ? std::string(": none of them had taken its name") : ": " + strDone));
            }
        }
        if (eJournal == EJournal::eLeave) {
            setKept.insert(lPid);
            TellLeftAlone(journal, (strWhy + DescribeRunsFiles(vctEntries)).c_str());
            continue;
        }
        // A cut or emptied journal, or one of a whole set, says nothing of its files: they are not told as
        // unfinished.
        if (eJournal == EJournal::eCut || eJournal == EJournal::eWhole)
            setTold.insert(lPid);
        locks->Sync();
        if (!RemoveJournal(journal)) {
            setKept.insert(lPid);
        } else if (bWholeSet) {
            setTold.insert(lPid);
            TellOncePerProcess(journal.string() + "\twhole", "the files of a run that ended stand whole as it made them: " + ListTargets(vctEntries) +
                                                       "; the journal it could not remove is removed now");
        }
    }
    locks->Sync();
    std::set<std::string> setUnfinished; // the names whose files were never whole
    std::vector<std::string> vctNames;
    CFolderCall::Names(folder, vctNames);
    for (const std::string& strName : vctNames) {
        std::string strTarget;
        const std::vector<long> vctWriters = CRunMark::EndedWritersOf(strName, strTarget);
        if (vctWriters.empty() || !IsSwept(strTarget, fnOurs) ||
            std::any_of(vctWriters.begin(), vctWriters.end(), [&](long lPid) { return setKept.count(lPid) != 0; }))
            continue;
        const fs::path path = folder / strName;
        const char* pszWhy = nullptr;
        const EEntry eEntry = LookAt(path, &pszWhy);
        if (eEntry == EEntry::eOurs && CNameChange::Remove(path) == ELook::eYes && strTarget != CRunMark::s_pszProbeName &&
            std::none_of(vctWriters.begin(), vctWriters.end(), [&](long lPid) { return setTold.count(lPid) != 0; }))
            setUnfinished.insert(strTarget);
        else if (eEntry == EEntry::eForeign)
            TellLeftAlone(path, pszWhy);
    }
    // A run killed before its files took their names leaves no file under them: what was removed is told, so
    // that nobody looks for a job that was never made.
    if (!setUnfinished.empty())
        TellOncePerProcess(folder.string() + "\tunfinished",
                           "unfinished files of runs that ended were removed from " + Shown(folder) + ", for " + JoinClauses(std::vector<std::string>(setUnfinished.begin(), setUnfinished.end())) +
                               "; none of them had taken its name");
}
