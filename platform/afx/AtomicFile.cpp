#include "afx/AtomicFile.h"

#include "afx/FileException.h"
#include "afx/FileSetJournal.h"
#include "afx/FileWriters.h"
#include "afx/UserNames.h"
#include "afx/FolderCall.h"
#include "afx/FolderLocks.h"
#include "afx/NameChange.h"
#include "afx/Path.h"
#include "afx/RunMark.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using ELook = CNameChange::ELook;
using EState = CNameChange::EState;

// The targets of a set as a user reads them: "a", "a and b", "a, b and c".
CString DescribeTargets(const std::vector<CAtomicFile::SComplete>& vctFiles)
{
    CString strTargets;
    std::vector<CString> vctTargets;
    for (const CAtomicFile::SComplete& file : vctFiles) {
        if (!file.bRemoveTarget)
            vctTargets.push_back(ShownPath(file.strTarget));
    }
    for (size_t i = 0; i < vctTargets.size(); ++i)
        strTargets += (i == 0 ? L"" : i + 1 == vctTargets.size() ? L" and " : L", ") + vctTargets[i];
    return strTargets;
}


// Each replaced target of the set that is to keep the replaced file's access takes it (KeepAccessOf), before
// anything is renamed; answers the line to tell, once the set stands, of what could not be kept. A file whose
// caller kept the target's access before its first byte (KeepTargetAccess) has it, and told it, already.
std::string KeepReplacedAccess(const std::vector<CAtomicFile::SComplete>& vctFiles, const std::vector<bool>& vctReplacing)
{
    std::string strTold;
    for (size_t i = 0; i < vctFiles.size(); ++i) {
        const CAtomicFile::SComplete& file = vctFiles[i];
        if (!vctReplacing[i] || file.bAccessTold)
            continue;
        const int fd = CFolderCall::OpenHeld(PathFromCString(file.strTemporary), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        const CAtomicFile::SAccessLost lost = CAtomicFile::KeepAccessOf(fd, PathFromCString(file.strTarget));
        ::close(fd);
        if (lost.IsEmpty())
            continue;
        strTold += "tarmex: note: " + ShownPath(file.strTarget).ToUtf8() + " was written in place of an older file and could not keep " +
                   lost.strWhat + (lost.bOwner ? " (only the administrator may give a file to another user)" : "") +
                   (lost.strWayBack.empty() ? std::string()
                                            : "; where others use it, its owner or the administrator may give it back: " + lost.strWayBack) +
                   "\n";
    }
    return strTold;
}

// Whether the name of a file of the set is free, looked at before anything changes; a look that fails fails the
// set with nothing changed, saying what could not be told (pszUntold: "whether a file would be replaced").
ELook LookBeforeAnyChange(const CAtomicFile::SComplete& file, const wchar_t* pszUntold)
{
    const ELook eFree = CNameChange::IsFree(PathFromCString(file.strTarget));
    if (const int iLookErr = errno; eFree == ELook::eCannotTell)
        CFileException::ThrowWithReason(iLookErr, file.strTarget,
                                        CString(L"it cannot be looked at (") + CString::FromUtf8(std::strerror(iLookErr)) + L"), so " +
                                            pszUntold + L"; nothing was changed");
    return eFree;
}

// The removal of a file by a set (SComplete::bRemoveTarget), in its own steps: the look under the folders'
// locks (one gone already leaves the set), the move aside to the name its journal keeps for it, and the put
// back of a set that fails. It never takes a new name, so no hold of this run follows it.
namespace RemovalStep
{
// Whether the file to remove still stands.
bool Look(const CAtomicFile::SComplete& file)
{
    return LookBeforeAnyChange(file, L"it cannot be told whether there is a file to remove") == ELook::eNo;
}

// Moves the file aside; aside is cleared where it was gone meanwhile (nothing to remove or put back).
CNameChange::SAnswer MoveAside(const fs::path& target, fs::path& aside)
{
    const CNameChange::SAnswer answer = CNameChange::RenameNoReplace(target, aside);
    if (answer.eState == EState::eNotDone && CNameChange::IsNameMissing(answer.iErr)) {
        aside.clear();
        return {EState::eDone, 0};
    }
    return answer;
}

// Whether the name is free after the last rename, as a moved-aside file leaves it.
ELook IsMovedAside(const fs::path& target) { return CNameChange::IsFree(target); }

// Puts the file moved aside back under its name for a set that failed; true where it is back, or was gone
// before the move (aside empty).
bool PutBack(const fs::path& aside, const fs::path& target) { return aside.empty() || CNameChange::Rename(aside, target).IsDone(); }
} // namespace RemovalStep

} // namespace

CAtomicFile::CAtomicFile(const CString& strTarget, bool bReplace) : m_strTarget(strTarget), m_bReplace(bReplace)
{
    const fs::path target = PathFromCString(strTarget);
    if (strTarget.IsEmpty() || !target.has_filename())
        throw new CFileException(CFileException::badPath, strTarget);

    for (int iAttempt = 0; iAttempt < 16 && !m_pFile; ++iAttempt) {
        const fs::path temp = CRunMark::TemporaryPathFor(target);
        // Never into a file some other writer already owns. Under whatever name it stands later (a staged name,
        // a second name), the file is this run's while this run lives, from before any other run can see it.
        const int fd = CRunMark::MakeHeld(temp, O_WRONLY | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            CFileException::ThrowErrno(errno, strTarget);
        }
        m_pFile = ::fdopen(fd, "wb");
        if (!m_pFile) {
            const int iErr = errno;
            ::close(fd);
            RemoveTemporary(CStringFromPath(temp));
            CFileException::ThrowErrno(iErr, strTarget);
        }
        m_strTemp = CStringFromPath(temp);
    }
    if (!m_pFile)
        throw new CFileException(CFileException::accessDenied, strTarget);
}

CAtomicFile::~CAtomicFile() { Discard(); }

CAtomicFile::SAccessLost CAtomicFile::KeepAccessOf(int fd, const fs::path& target)
{
    SAccessLost lost;
    struct stat old = {};
    struct stat made = {};
    if (CFolderCall::StatHeld(target, old) != 0 || !S_ISREG(old.st_mode) || ::fstat(fd, &made) != 0)
        return lost;
    std::vector<std::string> vctLost;
    std::vector<std::string> vctWayBack;
    const std::string strFile = PathArgument(target);
    if (made.st_uid != old.st_uid || made.st_gid != old.st_gid) {
        // The owner only the administrator may give; the group any member of it.
        if (::fchown(fd, made.st_uid != old.st_uid ? old.st_uid : static_cast<uid_t>(-1), old.st_gid) != 0)
            (void)!::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        ::fstat(fd, &made);
        if (made.st_uid != old.st_uid && IsKnownUserId(old.st_uid) && UserNameOf(old.st_uid).empty()) {
            // A user deleted since (userdel): nobody is left to give the file back to, and a chown to the bare
            // number would give it to whoever takes that number next.
            vctLost.push_back("its owner, " + UserText(old.st_uid) + ", a user the system knows no more (deleted?), so it is now this "
                                                                     "user's; nothing is to be given back to that owner");
        } else if (made.st_uid != old.st_uid) {
            lost.bOwner = true;
            vctLost.push_back("its owner " + UserText(old.st_uid));
            vctWayBack.push_back("chown " + UserArgument(old.st_uid) + " " + strFile);
        }
        if (made.st_gid != old.st_gid) {
            vctLost.push_back("its group " + GroupText(old.st_gid));
            vctWayBack.push_back("chgrp " + GroupArgument(old.st_gid) + " " + strFile);
        }
    }
    // The ACL before the mode: it sets the mode's permission bits, the mode then adds its other bits (and sets
    // the mask from its group bits, which are the old file's mask). A file without one loses what the folder's
    // default ACL gave the new file.
    std::string strAcl;
    const int iReadErr = CFolderCall::AccessListHeld(target, strAcl);
    if (iReadErr == 0 && CFolderCall::SetAccessListOpen(fd, strAcl, false) != 0 && !strAcl.empty()) {
        std::vector<SAccessEntry> vctEntries;
        const std::string strEntries = ParseAccessList(strAcl, vctEntries) ? AccessListArgument(vctEntries) : std::string();
        vctLost.push_back("its access list (ACL)" + (strEntries.empty() ? std::string() : " " + strEntries));
        if (!strEntries.empty())
            vctWayBack.push_back("setfacl -m " + strEntries + " " + strFile);
    } else if (iReadErr != 0 && iReadErr != ENOTSUP && iReadErr != EOPNOTSUPP) {
        vctLost.push_back(std::string("its access list (ACL), where it had one beyond its mode: it could not be read (") + std::strerror(iReadErr) +
                          ")");
    } else if (iReadErr == 0 && strAcl.empty()) {
        // A mount that answers a read with "no ACL" but refuses to keep one (bindfs --xattr-none) hides the ACL
        // the file may have beneath it: the ACL of its mode alone, which every file system that keeps ACLs
        // takes as a chmod, tells such a mount.
        const std::vector<SAccessEntry> vctModeAlone{{s_uAclUserObject, (old.st_mode >> 6) & 7u, 0},
                                                     {s_uAclGroupObject, (old.st_mode >> 3) & 7u, 0},
                                                     {s_uAclOther, old.st_mode & 7u, 0}};
        if (const int iSetErr = CFolderCall::SetAccessListOpen(fd, AccessListBytes(vctModeAlone), false); iSetErr == ENOTSUP || iSetErr == EOPNOTSUPP)
            vctLost.push_back(std::string("its access list (ACL), where it had one beyond its mode: the file system as mounted here shows none and "
                                          "keeps none (") +
                              std::strerror(iSetErr) + "), so one it has beneath cannot be seen; look at it where the file system is not mounted so");
    }
    ::fchmod(fd, old.st_mode & 07777);
    if (::fstat(fd, &made) == 0 && (made.st_mode & 07777) != (old.st_mode & 07777)) {
        char szMode[8];
        std::snprintf(szMode, sizeof szMode, "%04o", static_cast<unsigned>(old.st_mode & 07777));
        vctLost.push_back(std::string("its mode (") + szMode + ")");
        vctWayBack.push_back(std::string("chmod ") + szMode + " " + strFile);
    }
    for (size_t i = 0; i < vctLost.size(); ++i)
        lost.strWhat += (i == 0 ? "" : i + 1 == vctLost.size() ? " and " : ", ") + vctLost[i];
    for (size_t i = 0; i < vctWayBack.size(); ++i)
        lost.strWayBack += (i == 0 ? "" : "; ") + vctWayBack[i];
    return lost;
}

CAtomicFile::SAccessLost CAtomicFile::KeepTargetAccess()
{
    if (!m_pFile)
        return SAccessLost();
    m_bAccessTold = true;
    return KeepAccessOf(::fileno(m_pFile), PathFromCString(m_strTarget));
}

void CAtomicFile::Write(const void* pData, std::size_t nCount)
{
    if (!m_pFile)
        throw new CFileException(CFileException::invalidFile, m_strTarget);
    if (nCount == 0)
        return;
    if (std::fwrite(pData, 1, nCount, m_pFile) != nCount)
        CFileException::ThrowErrno(errno, m_strTarget);
    m_nWritten += nCount;
}

void CAtomicFile::Flush()
{
    if (m_pFile && std::fflush(m_pFile) != 0)
        CFileException::ThrowErrno(errno, m_strTarget);
}

int CAtomicFile::Complete() noexcept
{
    if (!m_pFile)
        return EBADF;
    int iErr = 0;
    // Buffered bytes can still hit a full disk here: every step must succeed before the rename.
    if (std::fflush(m_pFile) != 0 || ::fsync(::fileno(m_pFile)) != 0)
        iErr = errno;
    if (std::fclose(m_pFile) != 0 && iErr == 0)
        iErr = errno;
    m_pFile = nullptr;
    return iErr;
}

void CAtomicFile::Commit(const std::function<void()>& fnRenaming)
{
    CAtomicFile* apFiles[] = {this};
    CommitTogether(apFiles, fnRenaming);
}

void CAtomicFile::CommitTogether(std::span<CAtomicFile* const> vctFiles, const std::function<void()>& fnRenaming)
{
    for (CAtomicFile* pFile : vctFiles) {
        if (pFile->IsFinished()) {
            // Committed or discarded before: the set is not whole, so none of it may appear.
            for (CAtomicFile* pOther : vctFiles)
                pOther->Discard();
            throw new CFileException(CFileException::invalidFile, pFile->m_strTarget);
        }
    }
    int iErr = 0;
    CString strFailed;
    for (CAtomicFile* pFile : vctFiles) {
        const int iFileErr = pFile->Complete();
        if (iFileErr != 0 && iErr == 0) {
            iErr = iFileErr;
            strFailed = pFile->m_strTarget;
        }
    }
    if (iErr != 0) {
        for (CAtomicFile* pFile : vctFiles)
            RemoveTemporary(pFile->m_strTemp);
        CFileException::ThrowErrno(iErr, strFailed);
    }
    std::vector<SComplete> vctComplete;
    for (CAtomicFile* pFile : vctFiles)
        vctComplete.push_back(SComplete{pFile->m_strTemp, pFile->m_strTarget, pFile->m_bReplace, pFile->m_bAccessTold});
    try {
        MoveTogether(vctComplete, fnRenaming);
    } catch (CFileException*) {
        // A journal that stays names these files for a later run, which takes the set back.
        if (!IsJournalStanding(vctComplete)) {
            for (const SComplete& file : vctComplete)
                RemoveTemporary(file.strTemporary);
        }
        throw;
    }
}

void CAtomicFile::MoveTogether(const std::vector<SComplete>& vctGiven, const std::function<void()>& fnRenaming)
{
    std::vector<fs::path> vctFolders;
    for (const SComplete& file : vctGiven)
        vctFolders.push_back(PathFromCString(file.strTarget).parent_path());
    // A target that is itself a temporary name of this run (the temporary job file a filter run reads) is
    // no other run's to take: its folder is not locked for it, and gets no lock file.
    std::vector<fs::path> vctLocked;
    for (size_t i = 0; i < vctGiven.size(); ++i) {
        std::string strOf;
        if (!CRunMark::IsOwnName(PathFromCString(vctGiven[i].strTarget).filename().string(), strOf))
            vctLocked.push_back(vctFolders[i]);
    }
    CFolderLocks locks(vctLocked);

    // A file to remove is looked for under the locks: one that is gone already leaves the set.
    std::vector<SComplete> vctFiles;
    for (const SComplete& file : vctGiven) {
        if (!file.bRemoveTarget) {
            vctFiles.push_back(file);
            continue;
        }
        if (RemovalStep::Look(file))
            vctFiles.push_back(file);
    }
    const bool bRemoving = std::any_of(vctFiles.begin(), vctFiles.end(), [](const SComplete& file) { return file.bRemoveTarget; });
    // The files to remove leave their names first, so that at no moment a file to remove stands beside a new
    // file of the set; the journal lists them after the others, whose first names the journal.
    std::vector<size_t> vctOrder;
    for (const bool bRemove : {true, false}) {
        for (size_t i = 0; i < vctFiles.size(); ++i) {
            if (vctFiles[i].bRemoveTarget == bRemove)
                vctOrder.push_back(i);
        }
    }

    // A set of several files, or a file that replaces another, is journaled, whatever folders its files lie
    // in, so that a kill between its renames, or a rename whose answer did not agree with the names, is taken
    // back by a later run's clean-up; an old file is never the only copy without a journal that names it. A
    // target that cannot be looked at may hold such a file: nothing is changed then.
    bool bReplacing = false;
    std::vector<bool> vctReplacing(vctFiles.size(), false);
    for (size_t i = 0; i < vctFiles.size(); ++i) {
        const SComplete& file = vctFiles[i];
        if (!file.bReplace || file.bRemoveTarget)
            continue;
        vctReplacing[i] = LookBeforeAnyChange(file, L"it cannot be told whether a file would be replaced") == ELook::eNo;
        bReplacing = bReplacing || vctReplacing[i];
    }
    const std::string strAccessTold = bReplacing ? KeepReplacedAccess(vctFiles, vctReplacing) : std::string();
    std::optional<CFileSetJournal> journal;
    if (!vctLocked.empty() && (vctFiles.size() > 1 || bReplacing || bRemoving)) {
        std::vector<CFileSetJournal::SFile> vctSet;
        for (const SComplete& file : vctFiles)
            vctSet.push_back({PathFromCString(file.strTemporary), PathFromCString(file.strTarget), file.bReplace, file.bRemoveTarget});
        journal.emplace(vctSet);
        locks.Sync();
    }

    // Where the old content of each replaced target waits until every file is in place; empty for a target
    // that was free. Which file each temporary name held before its rename: what its final name must hold.
    std::vector<fs::path> vctOld(vctFiles.size());
    std::vector<CNameChange::SKey> vctMoving(vctFiles.size());
    size_t nMoved = 0;
    CNameChange::SAnswer failure;
    // Set where the names do not show what a failed call left: the journal then stays, for a later run.
    bool bUnsettled = false;
    if (fnRenaming)
        fnRenaming();
    for (; nMoved < vctFiles.size(); ++nMoved) {
        const size_t i = vctOrder[nMoved];
        const SComplete& file = vctFiles[i];
        const fs::path temp = PathFromCString(file.strTemporary);
        const fs::path target = PathFromCString(file.strTarget);
        if (journal)
            vctOld[i] = journal->OldPlace(i);
        if (file.bRemoveTarget) {
            // Aside to the name its journal keeps for it, until the set is whole.
            failure = RemovalStep::MoveAside(target, vctOld[i]);
        } else {
            CNameChange::KeyOf(temp, vctMoving[i]);
            failure = CNameChange::RenameNoReplace(temp, target);
            if (failure.eState == EState::eNotDone && failure.iErr == EEXIST && file.bReplace)
                failure = CNameChange::ReplaceKeepingOld(temp, target, vctOld[i], bUnsettled);
            else if (failure.IsDone())
                vctOld[i].clear(); // the name was free: no old content
        }
        if (!failure.IsDone()) {
            bUnsettled = bUnsettled || failure.eState == EState::eCannotTell;
            break;
        }
    }
    // A rename answered as done is believed once the names show it: a file system or share may answer 0 for a
    // rename that did not happen. One look at every final name after the last rename; every file was answered
    // as moved then, and each is looked at as it is taken back.
    std::optional<size_t> nAnsweredDone;
    for (size_t i = 0; nMoved == vctFiles.size() && i < vctFiles.size() && failure.IsDone(); ++i) {
        const ELook eHolds =
            vctFiles[i].bRemoveTarget
                ? RemovalStep::IsMovedAside(PathFromCString(vctFiles[i].strTarget))
                : CNameChange::HoldsMoved(PathFromCString(vctFiles[i].strTemporary), PathFromCString(vctFiles[i].strTarget), vctMoving[i]);
        if (eHolds != ELook::eYes) {
            failure = {eHolds == ELook::eNo ? EState::eNotDone : EState::eCannotTell, EIO};
            nAnsweredDone = i;
            bUnsettled = bUnsettled || eHolds == ELook::eCannotTell;
        }
    }
    if (failure.IsDone()) {
        locks.Sync();
        if (!strAccessTold.empty()) {
            std::fputs(strAccessTold.c_str(), stderr);
            std::fflush(stderr);
        }
        // A file under its final name is no run's to judge: its hold goes. One that took a temporary name of
        // this run (staged for a later move) keeps it.
        for (const SComplete& file : vctFiles) {
            std::string strOf;
            const fs::path target = PathFromCString(file.strTarget);
            if (!file.bRemoveTarget && !CRunMark::IsOwnName(target.filename().string(), strOf))
                CRunMark::ReleaseAt(target);
        }
        if (!journal)
            return;
        // The set is whole once its journal is gone; the old contents go after it, so that no journal ever
        // names an old content that is no longer there for a set that was whole.
        CString strCause;
        const CFileSetJournal::EWhole eWhole = journal->MarkWhole(strCause);
        locks.Sync();
        const fs::path first = CFileSetJournal::FirstJournalOf(PathFromCString(vctFiles.front().strTemporary));
        if (eWhole == CFileSetJournal::EWhole::eEmptied || eWhole == CFileSetJournal::EWhole::eMarkedWhole) {
            // Every file stands and a later run keeps them: the set is not told as failed, and what a later
            // run will tidy is said.
            const bool bOne = std::count_if(vctFiles.begin(), vctFiles.end(), [](const SComplete& file) { return !file.bRemoveTarget; }) == 1;
            const bool bEmptied = eWhole == CFileSetJournal::EWhole::eEmptied;
            std::fprintf(stderr, "tarmex: %s %s in place; %s journal %s could %s (%s): %s the next run in its folder removes it and keeps %s\n",
                         DescribeTargets(vctFiles).ToUtf8().c_str(), bOne ? "is" : "are", bOne ? "its" : "their", ShownPath(first).ToUtf8().c_str(),
                         bEmptied ? "not be removed" : "be neither removed nor emptied", strCause.ToUtf8().c_str(),
                         bEmptied ? "it was emptied, and" : "its files are marked whole, and", bOne ? "it" : "them");
            std::fflush(stderr);
        } else if (eWhole == CFileSetJournal::EWhole::eStands) {
            CFileException::ThrowWithReason(EIO, vctFiles.back().strTarget,
                                            DescribeTargets(vctFiles) + (vctFiles.size() > 1 ? L" took their names, but their" : L" took its name, but its") +
                                                L" journal " + ShownPath(first) + L" could neither be removed nor emptied (" + strCause +
                                                L"), and the second names that would mark the set whole could not be removed either: the next "
                                                L"run in its folder takes the set back to the files it replaced, and says what it removes, so "
                                                L"this run counts as one that made no file");
        }
        return;
    }
    // A file that took a free name goes back to its temporary name; a replaced target gets its old content
    // back. Every call is believed only as far as the names agree with it, and a name that does not hold
    // this run's file is left as it is.
    for (size_t nAt = 0; nAt < nMoved; ++nAt) {
        const size_t i = vctOrder[nAt];
        const fs::path target = PathFromCString(vctFiles[i].strTarget);
        if (vctFiles[i].bRemoveTarget) {
            bUnsettled = bUnsettled || !RemovalStep::PutBack(vctOld[i], target);
            continue;
        }
        if (!vctOld[i].empty()) {
            if (!CNameChange::Rename(vctOld[i], target).IsDone())
                bUnsettled = true;
            continue;
        }
        CNameChange::SKey now;
        const ELook eTarget = CNameChange::KeyOf(target, now);
        if (eTarget == ELook::eCannotTell)
            bUnsettled = true;
        else if (eTarget == ELook::eYes && now == vctMoving[i] &&
                 !CNameChange::Rename(target, PathFromCString(vctFiles[i].strTemporary)).IsDone() &&
                 CNameChange::Remove(target) != ELook::eYes)
            bUnsettled = true;
    }
    locks.Sync();
    if (journal && !bUnsettled) {
        bUnsettled = !journal->RemoveAfterTakingBack();
        locks.Sync();
    }
    const CString& strFailed = vctFiles[nAnsweredDone.value_or(vctOrder[std::min(nMoved, vctFiles.size() - 1)])].strTarget;
    // What stays for a later run is said with the fault, so that nobody takes the files left for lost.
    const CString strKept = journal && bUnsettled
                                ? L"; the files of the set stay with their journal " +
                                      ShownPath(CFileSetJournal::FirstJournalOf(PathFromCString(vctFiles.front().strTemporary))) +
                                      L", and the next run in its folder takes them back"
                                : CString();
    switch (failure.eState) {
    case EState::eNoSafeRename:
        CFileException::ThrowWithReason(failure.iErr, strFailed,
                                        L"the file system of its folder has neither a rename that refuses an existing name nor links, so "
                                        L"a new file cannot take its name there without perhaps replacing another run's file" + strKept);
    case EState::eCannotTell:
        CFileException::ThrowWithReason(failure.iErr, strFailed,
                                        (nAnsweredDone ? CString(L"its rename was answered as done")
                                                       : CString(L"a change of its name was answered with an error (") +
                                                             CString::FromUtf8(std::strerror(failure.iErr)) + L")") +
                                            L", and the names cannot be looked at now, so it cannot be told whether it took its name" +
                                            strKept);
    default:
        if (nAnsweredDone)
            CFileException::ThrowWithReason(EIO, strFailed,
                                            L"the file system answered its rename as done, but the names do not show it" + strKept);
        if (!strKept.IsEmpty())
            CFileException::ThrowWithReason(failure.iErr, strFailed, CString::FromUtf8(std::strerror(failure.iErr)) + strKept);
        CFileException::ThrowErrno(failure.iErr, strFailed);
    }
}

bool CAtomicFile::IsJournalStanding(const std::vector<SComplete>& vctFiles)
{
    return !vctFiles.empty() && CNameChange::IsFree(CFileSetJournal::FirstJournalOf(PathFromCString(vctFiles.front().strTemporary))) !=
                                    ELook::eYes;
}

void CAtomicFile::Discard() noexcept
{
    if (!m_pFile)
        return;
    std::fclose(m_pFile);
    m_pFile = nullptr;
    RemoveTemporary(m_strTemp);
}

void CAtomicFile::RemoveTemporary(const CString& strPath) noexcept
{
    const fs::path path = PathFromCString(strPath);
    CRunMark::ReleaseAt(path);
    CFolderCall::UnlinkHeld(path);
}

CString CAtomicFile::MakeTemporaryPath(const CString& strTarget)
{
    const fs::path target = PathFromCString(strTarget);
    fs::path temp = CRunMark::TemporaryPathFor(target);
    for (int iAttempt = 0; iAttempt < 16 && CNameChange::IsFree(temp) == ELook::eNo; ++iAttempt)
        temp = CRunMark::TemporaryPathFor(target);
    return CStringFromPath(temp);
}


int CAtomicFile::ProbeWritable(const CString& strFolder)
{
    const fs::path folder = strFolder.IsEmpty() ? fs::path(".") : PathFromCString(strFolder);
    // One new file is not enough: a set makes several at once (its files under temporary names, their
    // journal, the folder's lock), and a file system with a few free inodes left fails the job at its end.
    if (const int fdFolder = CFolderCall::OpenHeld(folder, O_PATH | O_DIRECTORY | O_CLOEXEC); fdFolder >= 0) {
        struct statvfs room = {};
        const bool bFewInodes = ::fstatvfs(fdFolder, &room) == 0 && room.f_files > 0 && room.f_favail < 8;
        ::close(fdFolder);
        if (bFewInodes)
            return ENOSPC;
    }
    int fd = CFolderCall::OpenHeld(folder, O_WRONLY | O_TMPFILE | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return 0;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return errno;
    // No nameless files here (a network file system): a name of this run's own, which the clean-up of a later
    // run in the folder removes when this one is killed before it does.
    const fs::path probe = CRunMark::TemporaryPathFor(folder / CRunMark::s_pszProbeName);
    fd = CFolderCall::OpenHeld(probe, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    ::close(fd);
    CFolderCall::UnlinkHeld(probe);
    return 0;
}

std::string CAtomicFile::RunMark() { return CRunMark::Mark(); }

bool CAtomicFile::IsAbandonedRunName(const std::string& strName, const std::string& strLead)
{
    return CRunMark::IsAbandonedName(strName, strLead);
}

void CAtomicFile::RemoveAbandoned(const CString& strFolder, const std::function<bool(const CString&)>& fnOurs,
                                  const std::function<bool(const CString&)>& fnNumbered)
{
    CFileSetJournal::RemoveAbandoned(PathFromCString(strFolder), fnOurs, fnNumbered);
}

std::vector<fs::path> CAtomicFile::StandingSets(const CString& strFolder, const std::function<bool(const CString&)>& fnOurs)
{
    return CFileSetJournal::StandingJournals(PathFromCString(strFolder), fnOurs);
}

void CAtomicFile::RemoveAbandonedFor(const CString& strTarget)
{
    const fs::path target = PathFromCString(strTarget);
    const CString strName = CStringFromPath(target.filename());
    if (strName.IsEmpty())
        return;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string strTargetName = strName.ToUtf8();
    RemoveAbandoned(CStringFromPath(folder), [&](const CString& strOf) { return CRunMark::CarriesTarget(strOf.ToUtf8(), strTargetName); });
}
