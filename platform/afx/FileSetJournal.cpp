#include "afx/FileSetJournal.h"

#include "afx/FileSetParts.h"

#include "afx/Digest.h"
#include "afx/FileException.h"
#include "afx/FileWriters.h"
#include "afx/FolderCall.h"
#include "afx/FolderLocks.h"
#include "afx/NameChange.h"
#include "afx/Path.h"
#include "afx/RunMark.h"
#include "afx/ThisMachine.h"
#include "afx/ToldOnce.h"
#include "afx/TrustedRead.h"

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

namespace FileSetParts
{

namespace fs = std::filesystem;
using ELook = CNameChange::ELook;

// A journal's lines: a head, one line per file (the kind, the temporary name, the target name, the name that
// keeps the target's old content, the witness of the new file, the identity of its content, the folder of the
// file, empty for the journal's own folder, that folder's "<device>:<inode>", and for a replaced target the
// "<device>:<inode>" of the file it held, tab-separated), and an end line; a journal without its end line was
// cut while written, before any name changed, and so is an empty one, which is how a run marks a set whole
// whose journal it could not remove. A target that still holds the file it held is one the run's file never
// reached: it was not written since. The witness is a second name of the new file
// ("<target>.tmp-<run mark>-<random>", which only this run makes), linked before the first rename and
// removed after the journal: while it and the final name name one file, no other file can be there, whatever
// bytes and times the other holds, and neither a reused inode number nor a folder mounted again under
// another device number can fool it. Where they name two files (the witness or the final name copied, a
// folder copied without its links) or the file system has no links, the identity of the content ("<modified
// s>.<ns>:<bytes>:<digest>") serves, and only as far as it can: a time of whole seconds cannot tell two files
// of the same bytes apart, and such a set is left to the user, named. A file the set removes (kind 'd') is
// moved aside to a name of this run, which its line names as both its temporary and its old place; its identity
// is that of the file removed.
// Each line records its folder as the system gave it (see SFolderIdentity): "<device>:<inode>", the id of its
// file system, its birth time "<s>.<ns>", its generation and the mount it was reached through ("u<id>@<boot id>"
// for an id never given again in that start of the system, "m<id>@<boot id>" for one a later mount may get),
// each empty where the system gave none. They
// tell a folder that took the name of the run's since (the output folder removed and made anew on the same
// disk, another share mounted at that place, a disk not mounted yet, whose bare mount point holds none of the
// set's names) from the run's own: the names of such a folder tell nothing of the set, which is then left.
// Where nothing recorded can tell (see JudgeFolder), the folder is the run's only while the set's journal and
// witnesses stand in it. A run that marks its set whole removes the witnesses of the set's first folder last,
// so that the first folder alone tells a set marked whole.
// Journals of earlier versions are still taken back, their folders judged by what they recorded: "tarmex file
// set 7" without the folder's birth time, generation and mount, "tarmex file set 6" without the file system's
// id either, "tarmex file set 5" without the folder's number, "tarmex
// file set 4" without the folder, "tarmex file set 3" by the identity of the content alone, "tarmex file set 2"
// by "<device>:<inode>", by the inode alone (the folder fixes the device) and only for a file written before the
// journal was, which a file that took a freed inode number later never is.
constexpr const char* s_pszJournalHead = "tarmex file set 8";
constexpr const char* s_pszUnbornFolderJournalHead = "tarmex file set 7";
constexpr const char* s_pszUnsystemedFolderJournalHead = "tarmex file set 6";
constexpr const char* s_pszUnnumberedFolderJournalHead = "tarmex file set 5";
constexpr const char* s_pszOneFolderJournalHead = "tarmex file set 4";
constexpr const char* s_pszContentJournalHead = "tarmex file set 3";
constexpr const char* s_pszEarlierJournalHead = "tarmex file set 2";
constexpr const char* s_pszJournalEnd = "end";
constexpr std::size_t s_nMaxJournalBytes = 64 * 1024;



// The identity of the regular file at path, not followed when it is a link. With pExpected, the digest is
// read only when the size matches it (a file of another size is another file, whatever its time).
// False when it cannot be had.
bool IdentityOf(const fs::path& path, SFileIdentity& identity, const SFileIdentity* pExpected)
{
    const int fd = CFolderCall::OpenHeld(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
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
            bHad = CDigest::OfOpen(fd, identity.nBytes, identity.nDigest);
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


int FolderIdentityAt(const fs::path& folder, SFolderIdentity& identity)
{
    // Open for reading where it may be (the generation is asked of such a descriptor), else only as a place.
    int fd = CFolderCall::OpenHeld(folder, O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT && errno != ENOTDIR)
        fd = CFolderCall::OpenHeld(folder, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int iErr = FolderIdentityOf(fd, identity) ? 0 : errno;
    ::close(fd);
    return iErr;
}

// Removes a name, in a held folder through the hold (see CHeldFolder); what the removal answered is learned
// by looking where it matters.
void Unlink(const fs::path& path) { CFolderCall::UnlinkHeld(path); }


EEntry LookAt(const fs::path& path, const char** ppszWhy, struct stat* pStatus)
{
    struct stat status = {};
    if (CFolderCall::LStatHeld(path, status) != 0)
        return CNameChange::IsNameMissing(errno) ? EEntry::eMissing : EEntry::eCannotTell;
    if (pStatus)
        *pStatus = status;
    // A name of a set is judged by who may write the folder it lies in, whose names the set's run changed.
    thread_local std::string s_strWhy;
    SWriteRights folder;
    const bool bFolder = WriteRightsOf(path.parent_path(), folder);
    const bool bMaker = MayHaveWritten(status, bFolder ? &folder : nullptr);
    s_strWhy = !S_ISREG(status.st_mode) ? std::string("it is no regular file")
               : !bMaker                ? NotFromAWriterText(status, path.parent_path(), bFolder ? &folder : nullptr)
                                        : std::string();
    if (ppszWhy)
        *ppszWhy = s_strWhy.empty() ? nullptr : s_strWhy.c_str();
    return s_strWhy.empty() ? EEntry::eOurs : EEntry::eForeign;
}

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
                   "\t" + FolderKeyText(*entry.folderIdentity) + "\t" +
                   (entry.oldKey ? std::to_string(entry.oldKey->device) + ":" + std::to_string(entry.oldKey->inode) : std::string()) + "\t" +
                   FolderPartsText(*entry.folderIdentity) + "\n";
    }
    strText += std::string(s_pszJournalEnd) + "\n";
    const fs::path journal = JournalIn(folder, vctEntries);
    // The set is in flight while its run holds its journal, from before any other run can see it: a later run
    // takes it back only once that lock is free and the run's process is gone.
    const int fd = CRunMark::MakeHeld(journal, O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    int iErr = CFolderCall::WriteAll(fd, strText);
    if (iErr == 0 && ::fsync(fd) != 0)
        iErr = errno;
    struct stat status = {};
    const bool bStatus = ::fstat(fd, &status) == 0;
    ::close(fd);
    if (iErr != 0) {
        Unlink(journal);
        if (bStatus)
            CRunMark::Release(status.st_dev, status.st_ino);
    }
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


// Reads the journal strName in folder, left by run. eLeave when it cannot be trusted or read: another user's or
// no regular file, a read that failed (strWhy says which), or naming anything but that run's temporary names
// for names fnOurs accepts. Only a text read whole without a fault can be a cut journal.
EJournal ReadJournal(const fs::path& folder, const std::string& strName, const CRunMark::SRun& run, const std::function<bool(const CString&)>& fnOurs,
                     std::vector<SJournalEntry>& vctEntries, std::string& strWhy)
{
    vctEntries.clear();
    strWhy.clear();
    // Whom a journal may come from is the rule of every file the program did not make in this run.
    std::string strText;
    const STrustedRead read = ReadTrustedFile(folder / strName, s_nMaxJournalBytes, strText, folder);
    const struct stat& status = read.status;
    switch (read.eAnswer) {
    case ETrustedRead::eRead: break;
    case ETrustedRead::eRefused:
        // A journal longer than any this program writes is none of its own.
        strWhy = read.strWhy == g_pszLongerThanOurs ? NotASetText() : read.strWhy;
        return EJournal::eLeave;
    case ETrustedRead::eMissing:
    case ETrustedRead::eCannotTell:
        // A read that failed (a network share's EIO or ESTALE) says nothing of how far the journal was written:
        // what was read is no cut journal, and its run's files stay for a later run.
        strWhy = JournalUnreadableText(read.iErr);
        return EJournal::eLeave;
    }
    strWhy = NotASetText();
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
    const bool bParts = vctLines.front() == s_pszJournalHead;
    const bool bSystems = bParts || vctLines.front() == s_pszUnbornFolderJournalHead;
    const bool bFolderKeys = bSystems || vctLines.front() == s_pszUnsystemedFolderJournalHead;
    const bool bFolders = bFolderKeys || vctLines.front() == s_pszUnnumberedFolderJournalHead;
    const bool bWitnessed = bFolders || vctLines.front() == s_pszOneFolderJournalHead;
    if (!bWitnessed && vctLines.front() != s_pszContentJournalHead && !bEarlier)
        return EJournal::eLeave;
    if (vctLines.back() != s_pszJournalEnd)
        return EJournal::eCut;
    // A name of the set: that run's temporary name for strTarget.
    auto isTemporaryOf = [&](const std::string& strTemporary, const std::string& strTarget) {
        std::string strOf;
        const std::optional<CRunMark::SRun> maker = CRunMark::MakerOf(strTemporary, strOf);
        return maker && *maker == run && CRunMark::CarriesTarget(strOf, strTarget);
    };
    for (std::size_t i = 1; i + 1 < vctLines.size(); ++i) {
        SJournalEntry entry;
        std::string strIdentity;
        std::string strFolder;
        std::string strFolderKey;
        std::string strOldKey;
        std::string strSystem;
        std::string strBirth;
        std::string strGeneration;
        std::string strMount;
        std::vector<std::string*> vctFields = {&entry.strStaged, &entry.strTarget, &entry.strAside, &strIdentity};
        if (bWitnessed)
            vctFields.insert(vctFields.begin() + 3, &entry.strWitness);
        if (bFolders)
            vctFields.push_back(&strFolder);
        if (bFolderKeys) {
            vctFields.push_back(&strFolderKey);
            vctFields.push_back(&strOldKey);
        }
        if (bSystems)
            vctFields.push_back(&strSystem);
        if (bParts)
            vctFields.insert(vctFields.end(), {&strBirth, &strGeneration, &strMount});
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
        // 'f', 'r' and 'd' name where the target's old content is kept; 'n' has none. A removal's file waits
        // under its staged name, and it has no new file to witness.
        const bool bNamesOldPlace = entry.chKind == 'f' || entry.chKind == 'r' || entry.chKind == 'd';
        if (entry.IsRemoval() && (entry.strStaged != entry.strAside || !entry.strWitness.empty() || !bParts))
            return EJournal::eLeave;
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
            entry.folderIdentity = SFolderIdentity{};
            entry.folderIdentity->nDevice = nDevice;
            entry.folderIdentity->nInode = nInode;
            if (!strOldKey.empty()) {
                bIdentity = bIdentity && (entry.chKind == 'r' || entry.chKind == 'd') && ParseDeviceAndInode(strOldKey, nDevice, nInode);
                entry.oldKey = CNameChange::SKey{static_cast<dev_t>(nDevice), static_cast<ino_t>(nInode)};
            }
        }
        if (bSystems)
            bIdentity = bIdentity && ParseDigits(strSystem, entry.folderIdentity->nSystem);
        if (bParts)
            bIdentity = bIdentity && ParseFolderParts(strBirth, strGeneration, strMount, *entry.folderIdentity);
        entry.bWitnessesLastInFirstFolder = bParts;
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

} // namespace FileSetParts

using namespace FileSetParts;

namespace {

// Removes path, trying once more after a moment where the first answer was a fault (a share that is away for
// a moment); 0 once the name is free, else the errno of the last try.
int RemoveTryingAgain(const fs::path& path)
{
    int iErr = 0;
    for (int iTry = 0; iTry < 2; ++iTry) {
        if (iTry > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        iErr = CFolderCall::UnlinkHeld(path) == 0 ? 0 : errno;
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
    const int fd = CFolderCall::OpenHeld(journal, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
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
        entry.folderIdentity = SFolderIdentity{};
        if (const int iErr = FolderIdentityAt(entry.folder, *entry.folderIdentity); iErr != 0)
            fail(iErr, target);
        if (vctFiles[i].bRemove) {
            // The file the set removes waits under a name of this run, which the journal names as its staged
            // name and its old place both: a run killed before the set is whole leaves it for the next run to
            // put back, never as an unfinished file to remove.
            CNameChange::SKey key;
            if (CNameChange::KeyOf(target, key) != ELook::eYes || !IdentityOf(target, entry.identity))
                fail(errno != 0 ? errno : ENOENT, target);
            fs::path aside = CRunMark::TemporaryPathFor(target);
            for (int iAttempt = 0; iAttempt < 16 && CNameChange::IsFree(aside) != ELook::eYes; ++iAttempt)
                aside = CRunMark::TemporaryPathFor(target);
            entry.chKind = 'd';
            entry.oldKey = key;
            entry.strStaged = entry.strAside = aside.filename().string();
            m_vctOld[i] = aside;
            ++m_nRemoved;
            vctEntries.push_back(std::move(entry));
            continue;
        }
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
            if (eTarget == ELook::eYes)
                entry.oldKey = key;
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
            // IsMarkedWhole), wherever it is read: a later run keeps the files and removes what is left. The
            // old files stay with the journal until then. The other folders' journals go first: one of them
            // left standing beside the mark would be read there as a set in flight.
            bool bMarkable = !m_vctWitnesses.empty() && m_vctWitnesses.size() + m_nRemoved == m_vctOld.size();
            for (size_t i = 1; bMarkable && i < m_vctJournals.size(); ++i)
                bMarkable = CNameChange::Remove(m_vctJournals[i]) == ELook::eYes;
            if (!bMarkable)
                return EWhole::eStands;
            // The first folder's witnesses last, and only once every other one is gone: a later run reads the
            // mark in the first folder alone, also where another folder of the set cannot be judged then.
            const fs::path firstFolder = m_vctJournals.front().parent_path();
            for (const bool bFirstFolder : {false, true}) {
                for (const fs::path& witness : m_vctWitnesses) {
                    if ((witness.parent_path() == firstFolder) == bFirstFolder && CNameChange::Remove(witness) != ELook::eYes)
                        return EWhole::eStands;
                }
            }
            // Marked: no run takes the set back now, and the old files are nobody's to keep.
            for (const fs::path& old : m_vctOld) {
                if (!old.empty())
                    Unlink(old);
            }
            return EWhole::eMarkedWhole;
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

