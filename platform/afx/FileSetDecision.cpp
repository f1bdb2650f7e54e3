#include "afx/FileSetParts.h"

#include "afx/FolderCall.h"
#include "afx/FolderLocks.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>

// How the clean-up of killed runs decides a set: whether each final name holds its run's file, whether the
// set's folders are the ones its run wrote into, and whether the set is whole, to be taken back, or left.

namespace FileSetParts
{

namespace fs = std::filesystem;
using ELook = CNameChange::ELook;

// What a final name holds whose run's file never took it (status: what it holds): the file it held when the
// set began, which its run keeps a second name of aside, or a file written there since by someone else. Only
// the former lets the old file go; the latter means the set's names disagree.
static EHolds NotMovedOrWrittenSince(const SJournalEntry& entry, const struct stat& status)
{
    // The old file linked aside names the very file, or, where the folder was copied without its links, a
    // file of the same bytes and times.
    struct stat asideStatus = {};
    const bool bAsideKept = !entry.strAside.empty() && LookAt(entry.Aside(), nullptr, &asideStatus) == EEntry::eOurs;
    if (bAsideKept) {
        if (asideStatus.st_dev == status.st_dev && asideStatus.st_ino == status.st_ino)
            return EHolds::eNotMoved;
        SFileIdentity aside;
        SFileIdentity now;
        if (IdentityOf(entry.Aside(), aside) && IdentityOf(entry.Target(), now, &aside) && now == aside)
            return EHolds::eNotMoved;
    }
    // In the very folder the journal recorded, the old file's inode tells: the old file lives on while its
    // second name aside does, so its number cannot have been given to another. Where the folder cannot be
    // told to be that one (mounted anew, copied), or the journal recorded no old file, its inode tells
    // nothing: a replaced name is taken for its old file only while no old file is kept aside, since one that
    // is kept aside and holds other bytes is the old file, and the name then holds a file written since.
    SFolderIdentity folderNow;
    if (entry.oldKey && entry.folderIdentity && FolderIdentityAt(entry.folder, folderNow) == 0 &&
        JudgeFolder(*entry.folderIdentity, folderNow).eAnswer == EIdentity::eSame)
        return entry.oldKey->inode == status.st_ino ? EHolds::eNotMoved : EHolds::eWrittenSince;
    return (entry.chKind == 'r' || entry.IsRemoval()) && !bAsideKept ? EHolds::eNotMoved : EHolds::eWrittenSince;
}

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
    // A name whose file the set removes holds no file of its run: what stands there is the old file, not yet
    // moved aside, or one written since.
    if (entry.IsRemoval())
        return NotMovedOrWrittenSince(entry, status);
    const CNameChange::SKey targetKey{status.st_dev, status.st_ino};
    auto cannotLook = [&] {
        *ppszWhy = NameUnlookableText();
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
                return NotMovedOrWrittenSince(entry, status);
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
        return NotMovedOrWrittenSince(entry, status);
    // The witness names another file than the final name (a copy of either, a folder copied without its
    // links) or the file system gave none: what the final name holds tells.
    SFileIdentity now;
    if (!IdentityOf(entry.Target(), now, &entry.identity)) {
        *ppszWhy = FileUnreadableText();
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
            *ppszWhy = RunsBytesUnderAnotherTimeText();
            return EHolds::eUndecided;
        }
        if (entry.identity.nModifiedNanoseconds == 0) {
            *ppszWhy = WholeSecondsText();
            return EHolds::eUndecided;
        }
        return EHolds::eYes;
    }
    // Another file: the old one, which the run's file never replaced (its temporary name lost since), or one
    // written since. The inode decides: the run's rename would have given the name another.
    if (entry.oldKey && entry.oldKey->inode == status.st_ino)
        return EHolds::eNotMoved;
    return EHolds::eWrittenSince;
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
            return NameUnlookableText();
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
        return WrittenSinceText(pRuns->Target(), pWrittenSince->Target());
    return std::string();
}

// Why a set cannot be taken back from folder as one, or empty when it can: another folder of the set holds
// neither its journal nor any old file the run kept there, nor a new file of the run under its temporary name
// (a copy of that folder from before the run, or from after its journal went, put back in its place). Taking the set back would put back the old files here
// while that folder keeps whatever it holds: a pair of two runs. Such a set keeps every old file.
std::string PartnerFault(const fs::path& folder, const std::vector<SJournalEntry>& vctEntries)
{
    for (const fs::path& other : FoldersOf(vctEntries)) {
        if (other == folder || LookAt(JournalIn(other, vctEntries)) != EEntry::eMissing)
            continue;
        // A run killed before it wrote the journal there left its new files there under their temporary names.
        bool bRunsFileThere = false;
        for (const SJournalEntry& entry : vctEntries)
            bRunsFileThere = bRunsFileThere || (entry.folder == other && ((!entry.strAside.empty() && LookAt(entry.Aside()) != EEntry::eMissing) ||
                                                                          LookAt(entry.Staged()) != EEntry::eMissing));
        if (!bRunsFileThere)
            return PartnerHoldsNothingText(other);
    }
    return std::string();
}


// Whether journal is the first journal of a set marked whole, as its own folder tells it: then no other folder
// of the set needs to be judged, as nothing of the set is taken back.
bool IsFirstJournalMarkedWhole(const fs::path& journal, const std::vector<SJournalEntry>& vctEntries)
{
    return !vctEntries.empty() && vctEntries.front().bWitnessesLastInFirstFolder && JournalIn(vctEntries.front().folder, vctEntries) == journal &&
           IsMarkedWhole(vctEntries);
}

// The folder of a set as its journal recorded it; none in a journal of an earlier version.
static std::optional<SFolderIdentity> RecordedFolderOf(const fs::path& folder, const std::vector<SJournalEntry>& vctEntries)
{
    for (const SJournalEntry& entry : vctEntries) {
        if (entry.folder == folder && entry.folderIdentity)
            return entry.folderIdentity;
    }
    return std::nullopt;
}

// Whether folder is, by the folder itself (its birth time or generation), the one the set's run wrote into:
// only there does a name of the set that is missing tell that its file was taken away since. A folder known only
// by its number and the place it is reached at may have been removed and made again there (a FUSE share
// gives nothing more), and the names it lacks were then never taken away but lost with the folder.
static bool IsKnownBeyondItsNumber(const fs::path& folder, const std::vector<SJournalEntry>& vctEntries)
{
    const std::optional<SFolderIdentity> recorded = RecordedFolderOf(folder, vctEntries);
    SFolderIdentity now;
    if (!recorded || FolderIdentityAt(folder, now) != 0)
        return false;
    const SIdentityVerdict verdict = JudgeFolder(*recorded, now);
    return verdict.eAnswer == EIdentity::eSame && verdict.bByItself;
}

// Whether the names of a set whose first journal is gone are one run's pair: either every name that stands
// holds what its run wrote (the set was made whole), or none does (the journal was never written, or later
// runs wrote every name since). A name that holds the run's file beside one that holds another is a mixed pair:
// strWhy names it as what it is (another file of a user who may write its folder, such as a copy of the first
// folder from before the run put back in its place, which no identity of that folder tells; a file of a user who
// may not; no regular file),
// and the set is left with every old file it kept. So is a set with a name that cannot be looked at, or a
// missing name in a folder not known to be the run's beyond its number: whether its file was taken away since
// (a machine's pick-up) or lost with its folder cannot be told.
static bool IsOneRunsPair(const std::vector<SJournalEntry>& vctEntries, std::string& strWhy)
{
    std::vector<fs::path> vctRuns;
    std::vector<SOtherFile> vctOthers;
    for (const SJournalEntry& entry : vctEntries) {
        if (entry.earlier)
            return true; // an earlier version's journal records no content to compare
        SFileIdentity now;
        const char* pszForeign = nullptr;
        struct stat status = {};
        const EEntry eTarget = LookAt(entry.Target(), &pszForeign, &status);
        if (eTarget == EEntry::eCannotTell) {
            strWhy = NameUnlookableText(entry.Target());
            return false;
        }
        // A name whose file the set removed is as its run left it while it is free; a file there is another's.
        if (entry.IsRemoval()) {
            if (eTarget != EEntry::eMissing)
                vctOthers.push_back({entry.Target(), status.st_uid, eTarget == EEntry::eForeign && pszForeign ? pszForeign : std::string()});
            continue;
        }
        if (eTarget == EEntry::eMissing) {
            if (IsKnownBeyondItsNumber(entry.folder, vctEntries))
                continue; // taken away since (a machine's pick-up)
            strWhy = MissingInUnknownFolderText(entry.Target(), entry.folder);
            return false;
        }
        if (eTarget == EEntry::eForeign) {
            vctOthers.push_back({entry.Target(), status.st_uid, pszForeign ? pszForeign : UntrustedText()});
            continue;
        }
        if (!IdentityOf(entry.Target(), now, &entry.identity)) {
            strWhy = FileUnreadableText();
            return false;
        }
        if (now.nBytes == entry.identity.nBytes && now.nDigest == entry.identity.nDigest)
            vctRuns.push_back(entry.Target());
        else
            vctOthers.push_back({entry.Target(), status.st_uid, std::string()});
    }
    if (vctRuns.empty() || vctOthers.empty())
        return true;
    strWhy = NoOneRunsPairText(vctRuns, vctOthers);
    return false;
}

// Whether no name of a set whose first journal is missing ever changed: no final name holds its run's file (the
// very file, a second name of it, or a copy of its bytes and time) and no old file waits aside. A run writes the
// journals of its other folders first and its first folder's last, all before its first rename, so a run killed
// between them changed nothing; the clean-up of another folder may have removed its new files there as
// unfinished since. What a final name holds then tells nothing of the set, not even where it holds the very
// bytes its run was to put there (a side file written again unchanged, under another time). Such a set is only
// its journal and its run's temporary names: taking it for cut removes those and never a final name or an old
// file.
static bool IsNeverBegun(const std::vector<SJournalEntry>& vctEntries)
{
    auto isSameFile = [](const fs::path& path, const struct stat& status) {
        struct stat other = {};
        return LookAt(path, nullptr, &other) == EEntry::eOurs && other.st_dev == status.st_dev && other.st_ino == status.st_ino;
    };
    for (const SJournalEntry& entry : vctEntries) {
        if (entry.earlier || (!entry.strAside.empty() && LookAt(entry.Aside()) != EEntry::eMissing))
            return false;
        if (entry.IsRemoval())
            continue; // its file waits aside only once the set began
        struct stat target = {};
        switch (LookAt(entry.Target(), nullptr, &target)) {
        case EEntry::eCannotTell: return false;
        case EEntry::eMissing: continue;
        case EEntry::eOurs:
        case EEntry::eForeign: break;
        }
        SFileIdentity now;
        if ((!entry.strWitness.empty() && isSameFile(entry.Witness(), target)) || isSameFile(entry.Staged(), target) ||
            (IdentityOf(entry.Target(), now, &entry.identity) && now == entry.identity))
            return false;
    }
    return true;
}

// Whether the set of a journal in another folder than its first file's is whole: its first journal is gone,
// was emptied or marks the set whole. eTakeBack while that one stands in flight; eCut where it was never written
// (no name of the set changed); eLeave (strWhy says why) when it cannot be told.
EJournal FirstJournalState(const fs::path& first, const std::vector<SJournalEntry>& vctEntries, const CRunMark::SRun& run,
                           const std::function<bool(const CString&)>& fnOurs, std::string& strWhy)
{
    // REQUIRES: the first folder was found to be the one its run wrote into (LockedFolderFault): a journal
    // missing there is a set made whole (or never begun), not a folder away; what its names hold tells which.
    const char* pszForeign = nullptr;
    switch (LookAt(first, &pszForeign)) {
    case EEntry::eMissing:
        if (IsNeverBegun(vctEntries))
            return EJournal::eCut;
        return IsOneRunsPair(vctEntries, strWhy) ? EJournal::eWhole : EJournal::eLeave;
    case EEntry::eCannotTell:
        strWhy = FirstJournalUnlookableText(first.parent_path());
        return EJournal::eLeave;
    case EEntry::eForeign: strWhy = FirstJournalUntrustedText(first.parent_path(), pszForeign); return EJournal::eLeave;
    case EEntry::eOurs: break;
    }
    std::vector<SJournalEntry> vctFirst;
    const EJournal eFirst = ReadJournal(first.parent_path(), first.filename().string(), run, fnOurs, vctFirst, strWhy);
    if (eFirst == EJournal::eTakeBack && IsMarkedWhole(vctFirst))
        return EJournal::eWhole;
    return eFirst == EJournal::eCut ? EJournal::eWhole : eFirst;
}

// Whether a set is whole by what its files hold, wherever its folders stand: a folder of it that cannot be
// told to be the one its run wrote into (a copy of it at its place, a share mounted again) leaves nothing to
// judge by but the files. Its first journal no longer stands in flight (its run made the set whole, or it was
// never begun), and every final name holds what the run wrote there: nothing of the set is to be undone, so
// the old files it kept are needed by nobody. A set whose first journal stands is in flight and taken back
// from that journal's folder; one with a name that holds anything else is no such set.
bool IsWholeByWhatItHolds(const fs::path& journal, const std::vector<SJournalEntry>& vctEntries, const CRunMark::SRun& run,
                          const std::function<bool(const CString&)>& fnOurs)
{
    if (vctEntries.empty())
        return false;
    const fs::path first = JournalIn(vctEntries.front().folder, vctEntries);
    if (first == journal)
        return false;
    for (const SJournalEntry& entry : vctEntries) {
        SFileIdentity now;
        if (entry.IsRemoval()) {
            if (LookAt(entry.Target()) != EEntry::eMissing)
                return false;
            continue;
        }
        if (entry.earlier || LookAt(entry.Target()) != EEntry::eOurs || !IdentityOf(entry.Target(), now, &entry.identity) ||
            now.nBytes != entry.identity.nBytes || now.nDigest != entry.identity.nDigest)
            return false;
    }
    std::string strWhy;
    return FirstJournalState(first, vctEntries, run, fnOurs, strWhy) == EJournal::eWhole;
}

// Whether the set's own files stand in folder: its journal there, read whole as the same set, and the
// witness of every file of the set there. A disk mounted again holds them; another file system whose folder
// took the same number does not, and a copy of the folder that holds them holds the run's files.
static bool HoldsOwnFiles(const fs::path& folder, const std::vector<SJournalEntry>& vctEntries, const CRunMark::SRun& run,
                   const std::function<bool(const CString&)>& fnOurs)
{
    const fs::path journal = JournalIn(folder, vctEntries);
    if (journal.empty() || LookAt(journal) != EEntry::eOurs)
        return false;
    std::vector<SJournalEntry> vctThere;
    std::string strWhy;
    if (ReadJournal(folder, journal.filename().string(), run, fnOurs, vctThere, strWhy) != EJournal::eTakeBack ||
        vctThere.size() != vctEntries.size())
        return false;
    for (size_t i = 0; i < vctEntries.size(); ++i) {
        const SJournalEntry& entry = vctEntries[i];
        const SJournalEntry& there = vctThere[i];
        if (there.folder != entry.folder || there.strStaged != entry.strStaged || there.strTarget != entry.strTarget ||
            there.strWitness != entry.strWitness || there.identity != entry.identity)
            return false;
        if (entry.folder == folder && !entry.strWitness.empty() && LookAt(entry.Witness()) != EEntry::eOurs)
            return false;
    }
    return true;
}

// Why folder, seen now as now, is not the one the set's run wrote into; empty when it is. Its number never
// decides alone: the identity judges it (see JudgeFolder), and where that cannot tell, only the set's own files
// found there make it the run's folder; else the set is left, named, with what to do.
static std::string OtherFolderFault(const fs::path& folder, const SFolderIdentity& now, const std::vector<SJournalEntry>& vctEntries, const CRunMark::SRun& run,
                             const std::function<bool(const CString&)>& fnOurs)
{
    const std::optional<SFolderIdentity> recorded = RecordedFolderOf(folder, vctEntries);
    const SIdentityVerdict verdict =
        recorded ? JudgeFolder(*recorded, now)
                 : SIdentityVerdict{EIdentity::eCannotTell, UnrecordedFolderWords()};
    switch (verdict.eAnswer) {
    case EIdentity::eSame: return std::string();
    case EIdentity::eAnother:
        return AnotherFolderText(folder, verdict.strWhy.ToUtf8());
    case EIdentity::eCannotTell: break;
    }
    if (HoldsOwnFiles(folder, vctEntries, run, fnOurs))
        return std::string();
    return UnknownFolderText(folder, verdict.strWhy.ToUtf8());
}

// Why the folder of a set cannot be looked into for it, before it is locked: missing (renamed, a disk not
// mounted yet), not to be opened, or another folder than its run wrote into; empty when it can. A missing
// folder is never read as "every name free".
std::string FolderFault(const fs::path& folder, const std::vector<SJournalEntry>& vctEntries, const CRunMark::SRun& run,
                        const std::function<bool(const CString&)>& fnOurs)
{
    SFolderIdentity now;
    if (const int iErr = FolderIdentityAt(folder, now); iErr != 0) {
        struct stat status = {};
        return FolderAwayText(folder, iErr, iErr == ENOTDIR && CFolderCall::LStatHeld(folder, status) == 0);
    }
    return OtherFolderFault(folder, now, vctEntries, run, fnOurs);
}

// The same for every folder of a set but the one cleaned, as the locks hold them: a folder that could not be
// opened and locked, or that another folder replaced since it was looked at, leaves the set.
std::string LockedFolderFault(const CFolderLocks& locks, const fs::path& folder, const std::vector<SJournalEntry>& vctEntries, const CRunMark::SRun& run,
                              const std::function<bool(const CString&)>& fnOurs)
{
    for (const fs::path& other : FoldersOf(vctEntries)) {
        if (other == folder)
            continue;
        SFolderIdentity now;
        if (!locks.IsLocked(other, now))
            return FolderNotLockedText(other);
        if (std::string strFault = OtherFolderFault(other, now, vctEntries, run, fnOurs); !strFault.empty())
            return strFault;
    }
    return std::string();
}

// Whether the run of a set marked it whole where its journal could be neither removed nor emptied: the journal
// stands whole, and no temporary name or second name of the run's files is left. While a journal stands in
// flight, its witnesses stand: they go only after it, or, for such a set, instead of it. What became of the
// files since (a machine picked the job file up, a later job replaced it) does not undo the mark: the set was
// whole, and taking it back would put an old job file back under a name a machine watches. A run of this
// version removes the first folder's witnesses last: its names alone tell the mark.
bool IsMarkedWhole(const std::vector<SJournalEntry>& vctEntries)
{
    for (const SJournalEntry& entry : vctEntries) {
        // A removed file has no witness; it waits aside until the old files go, after the mark.
        if ((entry.bWitnessesLastInFirstFolder && entry.folder != vctEntries.front().folder) || entry.IsRemoval())
            continue;
        if (entry.earlier || entry.strWitness.empty() || LookAt(entry.Witness()) != EEntry::eMissing ||
            LookAt(entry.Staged()) != EEntry::eMissing)
            return false;
    }
    return !vctEntries.empty();
}

} // namespace FileSetParts
