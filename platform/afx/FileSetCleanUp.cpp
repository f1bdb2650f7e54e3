#include "afx/FileSetJournal.h"

#include "afx/FileException.h"
#include "afx/FileSetParts.h"
#include "afx/FolderCall.h"
#include "afx/FolderLocks.h"
#include "afx/NameChange.h"
#include "afx/Path.h"
#include "afx/RunMark.h"
#include "afx/ToldOnce.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <sys/stat.h>

// The clean-up of killed runs: the sets whose run ended half way are decided as one and taken back, kept
// whole or left and named; then the temporary names of ended runs go.

using namespace FileSetParts;

namespace {

namespace fs = std::filesystem;
using ELook = CNameChange::ELook;

enum class EHolds
{
    eYes,
    eNotMoved,    // the run's file is still under its temporary name: the final name holds what it held
    eWrittenSince,// the run's file took the name, and something was written there since (into it or in its place)
    eUndecided,   // the names cannot tell: the set is left to the user
};

// What a final name holds whose run's file never took it (status: what it holds): the file it held when the
// set began, which its run keeps a second name of aside, or a file written there since by someone else. Only
// the former lets the old file go; the latter means the set's names disagree.
EHolds NotMovedOrWrittenSince(const SJournalEntry& entry, const struct stat& status)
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
    return entry.chKind == 'r' && !bAsideKept ? EHolds::eNotMoved : EHolds::eWrittenSince;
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
    std::vector<std::string> vctUnfinished; // the final names whose new file, never in place, was removed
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
        if (eStaged == EEntry::eOurs) {
            Unlink(staged);
            vctUnfinished.insert(vctUnfinished.begin(), Shown(target));
        }
    }
    strDone = JoinClauses(vctDone);
    // No name had changed: what was left of the set is named, so that nobody looks for those files.
    if (vctDone.empty() && vctNumbered.empty()) {
        std::vector<std::string> vctTargets;
        for (const SJournalEntry& entry : vctEntries)
            vctTargets.push_back(Shown(entry.Target()));
        strDone = "none of them had taken its name; " +
                  (vctUnfinished.empty() ? "nothing of them was left, for " + JoinClauses(vctTargets)
                                         : "the unfinished " + std::string(vctUnfinished.size() > 1 ? "files" : "file") + " for " +
                                               JoinClauses(vctUnfinished) + (vctUnfinished.size() > 1 ? " were" : " was") + " removed");
    }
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
        bool bCannotTell = false;
        if (!CRunMark::EndedWritersOf(folder, strName, strTarget, &bCannotTell).empty() && IsSwept(strTarget, fnOurs))
            bAny = true;
        else if (bCannotTell && IsSwept(strTarget, fnOurs))
            TellNoLocks(folder / strName);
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
        // A journal's run holds a lock on it while it lives (see CRunMark::LookAtRun).
        const CRunMark::ERun eRun = CRunMark::RunOf(lPid, folder / strName);
        if (eRun != CRunMark::ERun::eEnded || !fnOurs(CString::FromUtf8(strTarget))) {
            setKept.insert(lPid);
            if (eRun == CRunMark::ERun::eCannotTell && fnOurs(CString::FromUtf8(strTarget)))
                TellNoLocks(folder / strName);
        } else {
            vctJournals.emplace_back(strName, lPid);
        }
    }
    return vctJournals;
}

bool IsMarkedWhole(const std::vector<SJournalEntry>& vctEntries);

// Whether journal is the first journal of a set marked whole, as its own folder tells it: then no other folder
// of the set needs to be judged, as nothing of the set is taken back.
bool IsFirstJournalMarkedWhole(const fs::path& journal, const std::vector<SJournalEntry>& vctEntries)
{
    return !vctEntries.empty() && vctEntries.front().bWitnessesLastInFirstFolder && JournalIn(vctEntries.front().folder, vctEntries) == journal &&
           IsMarkedWhole(vctEntries);
}

// Whether the set of a journal in another folder than its first file's is whole: its first journal is gone,
// was emptied or marks the set whole. eTakeBack while that one stands in flight; eLeave (strWhy says why) when
// it cannot be told.
// Whether the names of a set whose first journal is gone are one run's pair: either every name that stands
// holds what its run wrote (the set was made whole), or none does (the journal was never written, or later
// runs wrote every name since). A name that holds the run's file beside one that holds another (a copy of the
// first folder from before the run put back in its place, which no identity of that folder tells) is a mixed
// pair: strWhy names it, and the set is left with every old file it kept.
bool IsOneRunsPair(const std::vector<SJournalEntry>& vctEntries, std::string& strWhy)
{
    std::vector<std::string> vctRuns;
    std::vector<std::string> vctOthers;
    for (const SJournalEntry& entry : vctEntries) {
        if (entry.earlier)
            return true; // an earlier version's journal records no content to compare
        SFileIdentity now;
        const EEntry eTarget = LookAt(entry.Target());
        if (eTarget == EEntry::eMissing)
            continue; // taken away since (a machine's pick-up)
        if (eTarget == EEntry::eOurs && !IdentityOf(entry.Target(), now, &entry.identity)) {
            strWhy = "a file it names cannot be read whole now, so it cannot be told whether that file is its run's";
            return false;
        }
        const bool bRuns = eTarget == EEntry::eOurs && now.nBytes == entry.identity.nBytes && now.nDigest == entry.identity.nDigest;
        (bRuns ? vctRuns : vctOthers).push_back(Shown(entry.Target()));
    }
    if (vctRuns.empty() || vctOthers.empty())
        return true;
    strWhy = "its set is no one run's pair: " + JoinClauses(vctRuns) + (vctRuns.size() > 1 ? " hold" : " holds") +
             " what its run wrote, but " + JoinClauses(vctOthers) + (vctOthers.size() > 1 ? " hold" : " holds") +
             " another file (a copy of its folder from before that run put back in its place?), so the set is not taken for whole "
             "and every old file it kept stays";
    return false;
}

EJournal FirstJournalState(const fs::path& first, const std::vector<SJournalEntry>& vctEntries, long lPid,
                           const std::function<bool(const CString&)>& fnOurs, std::string& strWhy)
{
    // REQUIRES: the first folder was found to be the one its run wrote into (LockedFolderFault): a journal
    // missing there is a set made whole (or never begun), not a folder away; what its names hold tells which.
    switch (LookAt(first)) {
    case EEntry::eMissing: return IsOneRunsPair(vctEntries, strWhy) ? EJournal::eWhole : EJournal::eLeave;
    case EEntry::eCannotTell:
        strWhy = "the journal of its set in " + Shown(first.parent_path()) + " cannot be looked at now";
        return EJournal::eLeave;
    case EEntry::eForeign: strWhy = "the journal of its set in " + Shown(first.parent_path()) + " is not this user's"; return EJournal::eLeave;
    case EEntry::eOurs: break;
    }
    std::vector<SJournalEntry> vctFirst;
    const EJournal eFirst = ReadJournal(first.parent_path(), first.filename().string(), lPid, fnOurs, vctFirst, strWhy);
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
bool IsWholeByWhatItHolds(const fs::path& journal, const std::vector<SJournalEntry>& vctEntries, long lPid,
                          const std::function<bool(const CString&)>& fnOurs)
{
    if (vctEntries.empty())
        return false;
    const fs::path first = JournalIn(vctEntries.front().folder, vctEntries);
    if (first == journal)
        return false;
    for (const SJournalEntry& entry : vctEntries) {
        SFileIdentity now;
        if (entry.earlier || LookAt(entry.Target()) != EEntry::eOurs || !IdentityOf(entry.Target(), now, &entry.identity) ||
            now.nBytes != entry.identity.nBytes || now.nDigest != entry.identity.nDigest)
            return false;
    }
    std::string strWhy;
    return FirstJournalState(first, vctEntries, lPid, fnOurs, strWhy) == EJournal::eWhole;
}

// The folder of a set as its journal recorded it; none in a journal of an earlier version.
std::optional<SFolderIdentity> RecordedFolderOf(const fs::path& folder, const std::vector<SJournalEntry>& vctEntries)
{
    for (const SJournalEntry& entry : vctEntries) {
        if (entry.folder == folder && entry.folderIdentity)
            return entry.folderIdentity;
    }
    return std::nullopt;
}

// Whether the set's own files stand in folder: its journal there, read whole as the same set, and the
// witness of every file of the set there. A disk mounted again holds them; another file system whose folder
// took the same number does not, and a copy of the folder that holds them holds the run's files.
bool HoldsOwnFiles(const fs::path& folder, const std::vector<SJournalEntry>& vctEntries, long lPid,
                   const std::function<bool(const CString&)>& fnOurs)
{
    const fs::path journal = JournalIn(folder, vctEntries);
    if (journal.empty() || LookAt(journal) != EEntry::eOurs)
        return false;
    std::vector<SJournalEntry> vctThere;
    std::string strWhy;
    if (ReadJournal(folder, journal.filename().string(), lPid, fnOurs, vctThere, strWhy) != EJournal::eTakeBack ||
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
std::string OtherFolderFault(const fs::path& folder, const SFolderIdentity& now, const std::vector<SJournalEntry>& vctEntries, long lPid,
                             const std::function<bool(const CString&)>& fnOurs)
{
    const std::optional<SFolderIdentity> recorded = RecordedFolderOf(folder, vctEntries);
    const SIdentityVerdict verdict =
        recorded ? JudgeFolder(*recorded, now)
                 : SIdentityVerdict{EIdentity::eCannotTell, L"is named by a journal of an earlier version, which recorded nothing of the folder"};
    switch (verdict.eAnswer) {
    case EIdentity::eSame: return std::string();
    case EIdentity::eAnother:
        return "its folder " + Shown(folder) + " " + verdict.strWhy.ToUtf8() +
               "; the set is left as it is, with its old files: should the run's folder come back there, a later run takes the set "
               "back, else settle it by hand";
    case EIdentity::eCannotTell: break;
    }
    if (HoldsOwnFiles(folder, vctEntries, lPid, fnOurs))
        return std::string();
    return "its folder " + Shown(folder) + " " + verdict.strWhy.ToUtf8() +
           ", and the set's journal and files are not in it. It cannot be told whether that folder is the one its run wrote into, so "
           "nothing of the set is taken back or removed; once you know, settle the set by hand";
}

// Why the folder of a set cannot be looked into for it, before it is locked: missing (renamed, a disk not
// mounted yet), not to be opened, or another folder than its run wrote into; empty when it can. A missing
// folder is never read as "every name free".
std::string FolderFault(const fs::path& folder, const std::vector<SJournalEntry>& vctEntries, long lPid,
                        const std::function<bool(const CString&)>& fnOurs)
{
    const std::string strStay = "; the set is left as it is, with its old files, until its folder is back";
    SFolderIdentity now;
    if (const int iErr = FolderIdentityAt(folder, now); iErr != 0) {
        struct stat status = {};
        if (iErr == ENOTDIR && CFolderCall::LStat(folder, status) == 0)
            return "its folder " + Shown(folder) + " is no folder now" + strStay;
        return CNameChange::IsNameMissing(iErr) ? "its folder " + Shown(folder) + " is missing" + strStay
                                                : "its folder " + Shown(folder) + " cannot be looked at (" + std::strerror(iErr) + ")" + strStay;
    }
    return OtherFolderFault(folder, now, vctEntries, lPid, fnOurs);
}

// The same for every folder of a set but the one cleaned, as the locks hold them: a folder that could not be
// opened and locked, or that another folder replaced since it was looked at, leaves the set.
std::string LockedFolderFault(const CFolderLocks& locks, const fs::path& folder, const std::vector<SJournalEntry>& vctEntries, long lPid,
                              const std::function<bool(const CString&)>& fnOurs)
{
    for (const fs::path& other : FoldersOf(vctEntries)) {
        if (other == folder)
            continue;
        SFolderIdentity now;
        if (!locks.IsLocked(other, now))
            return "its folder " + Shown(other) + " could not be opened and locked for this clean-up; it and its run's files stay for a later run";
        if (std::string strFault = OtherFolderFault(other, now, vctEntries, lPid, fnOurs); !strFault.empty())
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
        if (entry.bWitnessesLastInFirstFolder && entry.folder != vctEntries.front().folder)
            continue;
        if (entry.earlier || entry.strWitness.empty() || LookAt(entry.Witness()) != EEntry::eMissing ||
            LookAt(entry.Staged()) != EEntry::eMissing)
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

// What stands of a set marked whole, name by name: "a stands as it is now, b was taken away since". A name is
// looked at now, never judged: a file taken away (a machine picked the job up) is not told as kept.
std::string DescribeWholeTargets(const std::vector<SJournalEntry>& vctEntries)
{
    std::vector<std::string> vctStand;
    std::vector<std::string> vctGone;
    std::vector<std::string> vctUnseen;
    for (const SJournalEntry& entry : vctEntries) {
        switch (LookAt(entry.Target())) {
        case EEntry::eMissing: vctGone.push_back(Shown(entry.Target())); break;
        case EEntry::eCannotTell: vctUnseen.push_back(Shown(entry.Target())); break;
        default: vctStand.push_back(Shown(entry.Target())); break;
        }
    }
    std::vector<std::string> vctClauses;
    if (!vctStand.empty())
        vctClauses.push_back(JoinClauses(vctStand) + (vctStand.size() > 1 ? " stand as they are now" : " stands as it is now"));
    if (!vctGone.empty())
        vctClauses.push_back(JoinClauses(vctGone) + (vctGone.size() > 1 ? " were taken away since" : " was taken away since"));
    if (!vctUnseen.empty())
        vctClauses.push_back(JoinClauses(vctUnseen) + " cannot be looked at now");
    return JoinClauses(vctClauses);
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
    // A line each: the set, its files and what to do, so that a set of long names stays readable.
    const std::string strNext = "\ntarmex:   ";
    std::string strText = strNext + "The run that wrote " + ListTargets(vctEntries) + " ended before they were all in place.";
    if (!vctNew.empty())
        strText += strNext + "Its new files (copies of what it put under those names) are also at " + JoinClauses(vctNew) + ".";
    if (!vctOld.empty())
        strText += strNext + "The files it replaced are kept at " + JoinClauses(vctOld) + ".";
    return strText + strNext + "To settle the set by hand, keep under each name the file you want (an old file renamed back to its name), "
                               "then remove the journal and these names.";
}

// Removes the journal at path when it is this user's regular file; false when it stands afterwards.
bool RemoveJournal(const fs::path& journal)
{
    const EEntry eEntry = LookAt(journal);
    if (eEntry == EEntry::eMissing)
        return true;
    return eEntry == EEntry::eOurs && CNameChange::Remove(journal) == ELook::eYes;
}

} // namespace

void CFileSetJournal::RemoveAbandoned(const fs::path& folderGiven, const std::function<bool(const CString&)>& fnOurs,
                                      const std::function<bool(const CString&)>& fnNumbered)
{
    // Named whole, as the journals name their folders: one folder is one name in every line told of it.
    const fs::path whole = WholePath(folderGiven.empty() ? fs::path(".") : folderGiven);
    const fs::path folder = whole.has_filename() ? whole : whole.parent_path();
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
        const bool bJudgeFolders = eJournal == EJournal::eTakeBack && !IsFirstJournalMarkedWhole(folder / strJournal, vctEntries);
        for (const fs::path& other : bJudgeFolders ? FoldersOf(vctEntries) : std::vector<fs::path>()) {
            if (other == folder)
                continue;
            if (std::string strFault = FolderFault(other, vctEntries, lPid, fnOurs); !strFault.empty())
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
        const EJournal eRead = ReadJournal(folder, strJournal, lPid, fnOurs, vctEntries, strWhy);
        EJournal eJournal = eRead;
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
            } else if (IsFirstJournalMarkedWhole(journal, vctEntries)) {
                eJournal = EJournal::eWhole;
                bWholeSet = true;
            } else if (std::string strFault = LockedFolderFault(*locks, folder, vctEntries, lPid, fnOurs); !strFault.empty()) {
                eJournal = EJournal::eLeave;
                strWhy = std::move(strFault);
            } else if (first != journal) {
                eJournal = FirstJournalState(first, vctEntries, lPid, fnOurs, strWhy);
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
                         "the files of a run that ended before they were all in place were taken back: " + strDone);
            }
        }
        // A set left for a folder that cannot be judged (or for a first journal that cannot tell) whose names all
        // hold what its run wrote is whole where it stands: it would be named at every run for good.
        bool bWholeByContent = false;
        if (eJournal == EJournal::eLeave && eRead == EJournal::eTakeBack && JournalIn(folder, vctEntries) == journal &&
            IsWholeByWhatItHolds(journal, vctEntries, lPid, fnOurs)) {
            eJournal = EJournal::eWhole;
            bWholeByContent = true;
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
        } else if (bWholeByContent) {
            TellOncePerProcess(journal.string() + "\twhole",
                               "the files of a run that ended are kept: every name of its set holds what that run wrote (" + ListTargets(vctEntries) +
                                   "), so the set is whole wherever its folders stand now; its journal " + Shown(journal) +
                                   " and the old files it kept in " + Shown(folder) + " are removed now");
        } else if (bWholeSet) {
            setTold.insert(lPid);
            TellOncePerProcess(journal.string() + "\twhole", "the files of a run that ended were marked whole by it and are kept: " + DescribeWholeTargets(vctEntries) +
                                                                 "; the journal it could not remove is removed now");
        }
    }
    locks->Sync();
    std::set<std::string> setUnfinished; // the names whose files were never whole
    std::vector<std::string> vctNames;
    CFolderCall::Names(folder, vctNames);
    for (const std::string& strName : vctNames) {
        std::string strTarget;
        const std::vector<long> vctWriters = CRunMark::EndedWritersOf(folder, strName, strTarget);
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
    // A numbered name was reserved when its run began and is never given again: the gap is told with it.
    if (!setUnfinished.empty()) {
        std::vector<std::string> vctShown;
        std::vector<std::string> vctNumbered;
        for (const std::string& strTarget : setUnfinished) {
            vctShown.push_back(EscapeControlText(strTarget));
            if (fnNumbered && fnNumbered(CString::FromUtf8(strTarget)) && LookAt(folder / strTarget) == EEntry::eMissing)
                vctNumbered.push_back(EscapeControlText(strTarget));
        }
        std::string strText = "unfinished files of runs that ended were removed from " + Shown(folder) + ", for " +
                              JoinClauses(vctShown) + "; none of them had taken its name";
        if (!vctNumbered.empty())
            strText += vctNumbered.size() > 1 ? ", and the numbers of " + JoinClauses(vctNumbered) + " stay unused: the next job takes the next number"
                                              : ", and the number of " + vctNumbered.front() + " stays unused: the next job takes the next number";
        TellOncePerProcess(folder.string() + "\tunfinished", strText);
    }
}
