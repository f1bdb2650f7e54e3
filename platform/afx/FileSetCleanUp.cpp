#include "afx/FileSetJournal.h"

#include "afx/FileException.h"
#include "afx/FileSetParts.h"
#include "afx/FolderCall.h"
#include "afx/FolderLocks.h"
#include "afx/NameChange.h"
#include "afx/Path.h"
#include "afx/RunMark.h"
#include "afx/ProcessTable.h"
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

// The clean-up of killed runs: the sets whose run ended half way are decided as one (FileSetDecision.cpp)
// and taken back, kept whole or left and named; then the temporary names of ended runs go.

using namespace FileSetParts;

namespace {

namespace fs = std::filesystem;
using ELook = CNameChange::ELook;

// Puts back what a set whose process ended had changed, last file first: a file that took a free name
// goes, a replaced one gets its old content back, temporary names go. A final name that no longer holds
// the file the set put there (a later run of another machine or container wrote it since) keeps what it
// holds; that entry is dropped, and its old content goes with it. A final name found empty (its new file
// taken away) gets its old content back. Temporary names that are no regular files of a writer of their folder
// are left and told. An old file is removed only where another file took its name, or where it is a second name of
// what the final name holds, never because a rename failed otherwise: answers false when a name could not be
// put back, and the journal then stays with every file of its run. Safe to repeat after a kill of its own.
// REQUIRES: the folders are locked, and FindUndecided found nothing.
// strDone gets the line that tells what a user sees changed ("... <name> has its old file again, ...").
// Whether the final name of an entry that brought a new file gets what it held before the set back when the set
// is taken back: its old file (kept aside, or never moved), or no file where the name was free. A name that keeps
// a file written since, or lost its old file, does not.
bool GetsItsOldFileBack(const SJournalEntry& entry)
{
    struct stat targetStatus = {};
    switch (LookAt(entry.Target(), nullptr, &targetStatus)) {
    case EEntry::eForeign: return false;
    case EEntry::eCannotTell: return true; // the set is not settled: nothing of it goes
    case EEntry::eMissing: return entry.chKind != 'r' || (!entry.strAside.empty() && LookAt(entry.Aside()) == EEntry::eOurs);
    case EEntry::eOurs: break;
    }
    const char* pszWhy = nullptr;
    return HoldsRunFile(entry, targetStatus, &pszWhy) != EHolds::eWrittenSince;
}

bool TakeBackSet(const std::vector<SJournalEntry>& vctEntries, std::string& strDone)
{
    // A set is taken back as one: a file it removed (an earlier side file) comes back only where every other
    // name gets its old file back, never beside a file written since that it was not written with.
    const bool bRemovedComeBack = std::all_of(vctEntries.begin(), vctEntries.end(),
                                              [](const SJournalEntry& entry) { return entry.IsRemoval() || GetsItsOldFileBack(entry); });
    std::vector<std::pair<ETakenBack, fs::path>> vctDone; // what became of each final name, in the set's order
    std::vector<SNumberedName> vctNumbered; // names that may not be replaced: numbered ones, whose number was taken
                                            // when their run began, with the owner of the run's file
    std::vector<fs::path> vctUnfinished; // the final names whose new file, never in place, was removed
    bool bSettled = true;
    auto oldAgain = [&](const fs::path& target) { vctDone.insert(vctDone.begin(), {ETakenBack::eOldAgain, target}); };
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
        // A removal's staged name is its aside name: judged once, as the old file it holds.
        const EEntry eStaged = it->IsRemoval() ? EEntry::eMissing : LookAt(staged, &pszWhy);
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
        // the old file was renamed aside) gets its old file back, but for a removed file whose set does not.
        if (eTarget == EEntry::eMissing) {
            if (bOldKept && it->IsRemoval() && !bRemovedComeBack) {
                Unlink(aside);
                vctDone.insert(vctDone.begin(), {ETakenBack::eStaysRemoved, target});
            } else if (bOldKept) {
                putBack(aside, target);
            }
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
                        vctNumbered.insert(vctNumbered.begin(), {Shown(target), targetStatus.st_uid});
                    else
                        vctDone.insert(vctDone.begin(), {ETakenBack::eRemovedFree, target});
                }
            } else if (bOldKept) {
                // Not moved (the old file linked aside is a second name of the target), or moved and its name
                // taken by another file since, which supersedes the old one.
                Unlink(aside);
                if (eHolds == EHolds::eWrittenSince)
                    vctDone.insert(vctDone.begin(), {ETakenBack::eKeepsWrittenSince, target});
            }
        }
        if (eStaged == EEntry::eOurs) {
            if (CNameChange::Remove(staged) == ELook::eYes)
                vctUnfinished.insert(vctUnfinished.begin(), target);
            else
                bSettled = false;
        }
    }
    strDone = TakenBackText(vctDone, vctUnfinished, vctNumbered, vctEntries);
    return bSettled;
}

// Whether the temporary files of ended runs for the target strTarget are the clean-up's to remove: names
// fnOurs accepts, and the probe that a run makes in any folder.
bool IsSwept(const std::string& strTarget, const std::function<bool(const CString&)>& fnOurs)
{
    return strTarget == CRunMark::s_pszProbeName || fnOurs(CString::FromUtf8(strTarget));
}

// The temporary files of ended runs in folder for names fnOurs accepts, and the journals of ended runs:
// what the clean-up looks at. Whether there is any, before the folder is locked for it, with the names they are
// for in setTargets; a name whose run cannot be told ended or not is named on the way.
bool AnyAbandoned(const fs::path& folder, const std::function<bool(const CString&)>& fnOurs, std::set<std::string>& setTargets)
{
    bool bAny = false;
    std::vector<std::string> vctNames;
    CFolderCall::NamesHeld(folder, vctNames);
    for (const std::string& strName : vctNames) {
        const bool bJournal = EndsWith(strName, s_pszJournalMark);
        // A journal is named after the temporary name of its set's first file: that name's mark is its run's, and
        // the journal itself holds the lock.
        const std::string strMarked = bJournal ? strName.substr(0, strName.size() - std::string_view(s_pszJournalMark).size()) : strName;
        std::string strTarget;
        // A journal of a run whose process-number space is not known (no /proc) is never followed: whether its
        // run has ended cannot be told. It is named, not passed over in silence.
        if (bJournal && CRunMark::IsOfUnknownSpace(strMarked, strTarget)) {
            if (fnOurs(CString::FromUtf8(strTarget)))
                TellLeftAlone(folder / strName, UnknownSpaceJournalText());
            continue;
        }
        CRunMark::SVerdict verdict;
        std::vector<CRunMark::SRun> vctWriters;
        if (bJournal) {
            if (std::optional<CRunMark::SRun> maker = CRunMark::MakerOf(strMarked, strTarget)) {
                verdict = CRunMark::RunOf(*maker, folder / strName);
                vctWriters.push_back(std::move(*maker));
            }
        } else {
            vctWriters = CRunMark::WritersOf(folder, strName, strTarget, verdict);
        }
        if (vctWriters.empty() || !IsSwept(strTarget, fnOurs))
            continue;
        if (verdict.eRun == CRunMark::ERun::eEnded) {
            bAny = true;
            setTargets.insert(strTarget);
        } else if (verdict.bToTell)
            TellRunUnknown(folder / strName, verdict, bJournal ? ELeftKind::eJournal : ELeftKind::eFile);
    }
    return bAny;
}

// The journals in folder of runs that ended, for names fnOurs accepts, with their runs; runs whose journals
// are not the clean-up's to follow (a run that lives or cannot be told ended, names of others) go to setKept.
std::vector<std::pair<std::string, CRunMark::SRun>> EndedJournalsIn(const fs::path& folder, const std::function<bool(const CString&)>& fnOurs,
                                                                    std::set<CRunMark::SRun>& setKept)
{
    std::vector<std::pair<std::string, CRunMark::SRun>> vctJournals;
    std::vector<std::string> vctNames;
    CFolderCall::NamesHeld(folder, vctNames);
    for (const std::string& strName : vctNames) {
        if (!EndsWith(strName, s_pszJournalMark))
            continue;
        std::string strTarget;
        const std::optional<CRunMark::SRun> run =
            CRunMark::MakerOf(strName.substr(0, strName.size() - std::string_view(s_pszJournalMark).size()), strTarget);
        if (!run || CRunMark::IsOfUnknownSpace(strName.substr(0, strName.size() - std::string_view(s_pszJournalMark).size()), strTarget))
            continue;
        // A journal's run holds a lock on it while it lives (see CRunMark::RunOf).
        const CRunMark::SVerdict verdict = CRunMark::RunOf(*run, folder / strName);
        if (verdict.eRun != CRunMark::ERun::eEnded || !fnOurs(CString::FromUtf8(strTarget))) {
            setKept.insert(*run);
            if (verdict.bToTell && fnOurs(CString::FromUtf8(strTarget)))
                TellRunUnknown(folder / strName, verdict, ELeftKind::eJournal);
        } else {
            vctJournals.emplace_back(strName, *run);
        }
    }
    return vctJournals;
}

// Removes the journal at path when it is a regular file of a writer of its folder (see LookAt); false when it
// stands afterwards.
bool RemoveJournal(const fs::path& journal)
{
    const EEntry eEntry = LookAt(journal);
    if (eEntry == EEntry::eMissing)
        return true;
    return eEntry == EEntry::eOurs && CNameChange::Remove(journal) == ELook::eYes;
}

} // namespace

std::vector<fs::path> CFileSetJournal::StandingJournals(const fs::path& folder, const std::function<bool(const CString&)>& fnOurs)
{
    std::vector<fs::path> vctStanding;
    std::vector<std::string> vctNames;
    CFolderCall::NamesHeld(folder.empty() ? fs::path(".") : folder, vctNames);
    for (const std::string& strName : vctNames) {
        if (!EndsWith(strName, s_pszJournalMark))
            continue;
        std::string strTarget;
        const std::string strMarked = strName.substr(0, strName.size() - std::string_view(s_pszJournalMark).size());
        if ((CRunMark::MakerOf(strMarked, strTarget) || CRunMark::IsOfUnknownSpace(strMarked, strTarget)) &&
            fnOurs(CString::FromUtf8(strTarget)))
            vctStanding.push_back(folder / strName);
    }
    return vctStanding;
}

void CFileSetJournal::RemoveAbandoned(const fs::path& folderGiven, const std::function<bool(const CString&)>& fnOurs,
                                      const std::function<bool(const CString&)>& fnNumbered)
{
    // Named whole, as the journals name their folders: one folder is one name in every line told of it.
    const fs::path whole = WholePath(folderGiven.empty() ? fs::path(".") : folderGiven);
    const fs::path folder = whole.has_filename() ? whole : whole.parent_path();
    // However many leftovers the folder holds, what is told of them stays a few dozen lines.
    const SToldInBounds bounded(folder);
    CProcessTable::ForgetProcesses();
    // Most runs find nothing: only then is the folder locked, and all of the clean-up happens under the
    // lock, so that no run of this machine changes the names while a journal is read and followed.
    std::set<std::string> setTargets;
    if (!AnyAbandoned(folder, fnOurs, setTargets))
        return;
    // Every name of it changes through the folder: in a folder this user may not write, nothing of an ended run
    // is put back or removed, and a set is never half taken back. Said once, with who can.
    if (CFolderCall::AccessHeld(folder, W_OK) != 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        TellOncePerProcess(folder.string() + "\tunwritable", FolderUnwritableText(folder, std::vector<std::string>(setTargets.begin(), setTargets.end()), errno));
        return;
    }
    // A set that lies in several folders is taken back under the locks of all of them, taken in one go as
    // every writer takes them, so that no two runs wait on each other. A folder of the set that is missing,
    // cannot be opened or is another folder than its run wrote into is not locked (the clean-up makes no file
    // where it writes nothing), and its set is left.
    // A journal that could not be read then stays for a later run, as one that could not be read under them.
    std::set<CRunMark::SRun> setKept;
    std::vector<fs::path> vctLocked{folder};
    std::map<std::string, std::string> mapUnread;
    for (const auto& [strJournal, run] : EndedJournalsIn(folder, fnOurs, setKept)) {
        std::vector<SJournalEntry> vctEntries;
        std::string strWhy;
        const EJournal eJournal = ReadJournal(folder, strJournal, run, fnOurs, vctEntries, strWhy);
        if (eJournal == EJournal::eLeave)
            mapUnread[strJournal] = strWhy;
        // Only a journal trusted whole names folders to lock: another's could name any folder.
        const bool bJudgeFolders = eJournal == EJournal::eTakeBack && !IsFirstJournalMarkedWhole(folder / strJournal, vctEntries);
        for (const fs::path& other : bJudgeFolders ? FoldersOf(vctEntries) : std::vector<fs::path>()) {
            if (other == folder)
                continue;
            if (std::string strFault = FolderFault(other, vctEntries, run, fnOurs); !strFault.empty())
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
    std::set<CRunMark::SRun> setTold; // runs whose files were told of with their set
    std::set<CRunMark::SRun> setCut;  // runs whose journal was cut or emptied
    for (const auto& [strJournal, run] : EndedJournalsIn(folder, fnOurs, setKept)) {
        const fs::path journal = folder / strJournal;
        std::vector<SJournalEntry> vctEntries;
        std::string strWhy;
        const auto itUnread = mapUnread.find(strJournal);
        const EJournal eRead = ReadJournal(folder, strJournal, run, fnOurs, vctEntries, strWhy);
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
                strWhy = NotASetText();
            } else if (IsFirstJournalMarkedWhole(journal, vctEntries)) {
                eJournal = EJournal::eWhole;
                bWholeSet = true;
            } else if (std::string strFault = LockedFolderFault(*locks, folder, vctEntries, run, fnOurs); !strFault.empty()) {
                eJournal = EJournal::eLeave;
                strWhy = std::move(strFault);
            } else if (first != journal) {
                eJournal = FirstJournalState(first, vctEntries, run, fnOurs, strWhy);
            } else if (IsMarkedWhole(vctEntries)) {
                // Its run could neither remove nor empty it once every file stood, and said so: the set is whole.
                eJournal = EJournal::eWhole;
                bWholeSet = true;
            }
        }
        if (eJournal == EJournal::eTakeBack) {
            std::string strDone;
            if (std::string strUndecided = PartnerFault(folder, vctEntries); !strUndecided.empty()) {
                eJournal = EJournal::eLeave;
                strWhy = std::move(strUndecided);
            } else if (std::string strUndecided = FindUndecided(vctEntries); !strUndecided.empty()) {
                eJournal = EJournal::eLeave;
                strWhy = std::move(strUndecided);
            } else if (!TakeBackSet(vctEntries, strDone)) {
                eJournal = EJournal::eLeave;
                strWhy = NotPutBackText();
            } else {
                locks->Sync();
                // Taken back: the set's journals in its other folders go first, this one last.
                for (const fs::path& other : vctFolders) {
                    if (other != folder)
                        RemoveJournal(JournalIn(other, vctEntries));
                }
                setTold.insert(run);
                TellBounded(journal.string() + "\ttaken back", strDone, journal, "\ttaken back", ETold::eTakenBack);
            }
        }
        // A set left for a folder that cannot be judged (or for a first journal that cannot tell) whose names all
        // hold what its run wrote is whole where it stands: it would be named at every run for good.
        bool bWholeByContent = false;
        if (eJournal == EJournal::eLeave && eRead == EJournal::eTakeBack && JournalIn(folder, vctEntries) == journal &&
            IsWholeByWhatItHolds(journal, vctEntries, run, fnOurs)) {
            eJournal = EJournal::eWhole;
            bWholeByContent = true;
        }
        if (eJournal == EJournal::eLeave) {
            setKept.insert(run);
            TellLeftAlone(journal, (strWhy + DescribeRunsFiles(vctEntries)).c_str(), strWhy);
            continue;
        }
        // A journal of a whole set says nothing of its files: they are not told as unfinished. A cut one (its run
        // ended as it wrote it, before any name changed) or an emptied one (its run's set stood) tells by its
        // files: a new file that never took its name is unfinished, a second name of what its final name holds
        // is not.
        if (eJournal == EJournal::eWhole)
            setTold.insert(run);
        else if (eJournal == EJournal::eCut)
            setCut.insert(run);
        locks->Sync();
        if (!RemoveJournal(journal)) {
            setKept.insert(run);
        } else if (bWholeByContent) {
            TellBounded(journal.string() + "\twhole", WholeByContentText(vctEntries, journal, folder), journal, "\twhole", ETold::eKeptWhole);
        } else if (bWholeSet) {
            setTold.insert(run);
            TellBounded(journal.string() + "\twhole", MarkedWholeText(vctEntries), journal, "\tmarked whole", ETold::eKeptWhole);
        }
    }
    locks->Sync();
    std::map<std::string, uid_t> mapUnfinished; // the names whose files were never whole, and the owner of their run's file
    std::vector<std::string> vctNames;
    CFolderCall::NamesHeld(folder, vctNames);
    for (const std::string& strName : vctNames) {
        std::string strTarget;
        CRunMark::SVerdict verdict;
        const std::vector<CRunMark::SRun> vctWriters = CRunMark::WritersOf(folder, strName, strTarget, verdict);
        if (vctWriters.empty() || !IsSwept(strTarget, fnOurs) ||
            std::any_of(vctWriters.begin(), vctWriters.end(), [&](const CRunMark::SRun& run) { return setKept.count(run) != 0; }))
            continue;
        if (verdict.eRun != CRunMark::ERun::eEnded) {
            if (verdict.bToTell)
                TellRunUnknown(folder / strName, verdict, ELeftKind::eFile);
            continue;
        }
        const fs::path path = folder / strName;
        const char* pszWhy = nullptr;
        struct stat status = {};
        const EEntry eEntry = LookAt(path, &pszWhy, &status);
        // A second name of what its final name holds is what a set that stood left, no unfinished file.
        struct stat targetStatus = {};
        const bool bOfCutJournal = std::any_of(vctWriters.begin(), vctWriters.end(), [&](const CRunMark::SRun& run) { return setCut.count(run) != 0; });
        const bool bSecondName = bOfCutJournal && eEntry == EEntry::eOurs && CFolderCall::LStatHeld(folder / strTarget, targetStatus) == 0 &&
                                 targetStatus.st_dev == status.st_dev && targetStatus.st_ino == status.st_ino;
        if (eEntry == EEntry::eOurs && CNameChange::Remove(path) == ELook::eYes && strTarget != CRunMark::s_pszProbeName && !bSecondName &&
            std::none_of(vctWriters.begin(), vctWriters.end(), [&](const CRunMark::SRun& run) { return setTold.count(run) != 0; }))
            mapUnfinished.emplace(strTarget, status.st_uid);
        else if (eEntry == EEntry::eForeign)
            TellLeftAlone(path, pszWhy);
    }
    // A run killed before its files took their names leaves no file under them: what was removed is told, so
    // that nobody looks for a job that was never made.
    // A numbered name was reserved when its run began and is never given again by the settings that counted it:
    // the gap is told with it.
    if (!mapUnfinished.empty()) {
        std::vector<std::string> vctShown;
        std::vector<SNumberedName> vctNumbered;
        for (const auto& [strTarget, uidOwner] : mapUnfinished) {
            vctShown.push_back(EscapeControlText(strTarget));
            if (fnNumbered && fnNumbered(CString::FromUtf8(strTarget)) && LookAt(folder / strTarget) == EEntry::eMissing)
                vctNumbered.push_back({EscapeControlText(strTarget), uidOwner});
        }
        TellOncePerProcess(folder.string() + "\tunfinished", UnfinishedText(folder, vctShown, vctNumbered));
    }
}
