#include "afx/NameChange.h"

#include "afx/FolderCall.h"
#include "afx/RunMark.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A rename (uFlags 0 or RENAME_NOREPLACE) or, with bLink, a hard link, believed as the names show it.
CNameChange::SAnswer ChangeName(const fs::path& from, const fs::path& to, unsigned uFlags, bool bLink)
{
    using EState = CNameChange::EState;
    using ELook = CNameChange::ELook;
    CNameChange::SKey moving;
    const ELook eMoving = CNameChange::KeyOf(from, moving);
    const int iResult = bLink ? CFolderCall::LinkHeld(from, to) : CFolderCall::RenameHeld(from, to, uFlags);
    if (iResult == 0)
        return {};
    const int iErr = errno;
    // Nothing was there to move: the call changed nothing, whatever it answered.
    if (eMoving == ELook::eNo)
        return {EState::eNotDone, iErr};
    if (eMoving == ELook::eCannotTell)
        return {EState::eCannotTell, iErr};
    CNameChange::SKey now;
    const ELook eTo = CNameChange::KeyOf(to, now);
    if (eTo == ELook::eCannotTell)
        return {EState::eCannotTell, iErr};
    const bool bHolds = eTo == ELook::eYes && now == moving;
    if (bLink)
        return {bHolds ? EState::eDone : EState::eNotDone, bHolds ? 0 : iErr};
    CNameChange::SKey still;
    const ELook eFrom = CNameChange::KeyOf(from, still);
    if (eFrom == ELook::eYes && still == moving)
        return {EState::eNotDone, iErr}; // a rename that happened leaves no file under its old name
    if (eFrom == ELook::eNo && bHolds)
        return {};
    // The file is under neither name, or the old name cannot be looked at.
    return {EState::eCannotTell, iErr};
}

} // namespace

CNameChange::ELook CNameChange::KeyOf(const fs::path& path, SKey& key)
{
    struct stat status = {};
    if (CFolderCall::LStatHeld(path, status) != 0)
        return CNameChange::IsNameMissing(errno) ? ELook::eNo : ELook::eCannotTell;
    key = SKey{status.st_dev, status.st_ino};
    return ELook::eYes;
}

CNameChange::ELook CNameChange::IsFree(const fs::path& path)
{
    struct stat status = {};
    if (CFolderCall::LStatHeld(path, status) == 0)
        return ELook::eNo;
    return CNameChange::IsNameMissing(errno) ? ELook::eYes : ELook::eCannotTell;
}

CNameChange::ELook CNameChange::IsRegularFile(const fs::path& path, int* piErr)
{
    if (piErr)
        *piErr = 0;
    struct stat status = {};
    if (CFolderCall::LStatHeld(path, status) == 0)
        return S_ISREG(status.st_mode) ? ELook::eYes : ELook::eNo;
    if (CNameChange::IsNameMissing(errno))
        return ELook::eNo;
    if (piErr)
        *piErr = errno;
    return ELook::eCannotTell;
}

CNameChange::SAnswer CNameChange::Rename(const fs::path& from, const fs::path& to) { return ChangeName(from, to, 0, false); }

CNameChange::SAnswer CNameChange::Link(const fs::path& from, const fs::path& to) { return ChangeName(from, to, 0, true); }

CNameChange::SAnswer CNameChange::RenameNoReplace(const fs::path& from, const fs::path& to)
{
    const SAnswer rename = ChangeName(from, to, RENAME_NOREPLACE, false);
    // EOPNOTSUPP as well as EINVAL: file systems differ in how they refuse a flag they do not know.
    if (rename.eState != EState::eNotDone || (rename.iErr != EINVAL && rename.iErr != ENOSYS && rename.iErr != EOPNOTSUPP))
        return rename;
    // A file system without that rename: a hard link refuses an existing name just as well.
    const SAnswer link = Link(from, to);
    if (link.eState == EState::eNotDone &&
        (link.iErr == EPERM || link.iErr == EOPNOTSUPP || link.iErr == ENOSYS || link.iErr == EINVAL))
        return {EState::eNoSafeRename, link.iErr};
    if (link.IsDone())
        CFolderCall::UnlinkHeld(from); // a name left over is a second name of the target, which a later clean-up takes
    return link;
}

CNameChange::SAnswer CNameChange::ReplaceKeepingOld(const fs::path& temp, const fs::path& target, fs::path& old, bool& bUnsettled)
{
    const fs::path planned = old;
    old.clear();
    int iLookErr = 0;
    const ELook eRegular = IsRegularFile(target, &iLookErr);
    // A target that cannot be looked at may hold the only copy of its old file: nothing is done to it.
    if (eRegular == ELook::eCannotTell)
        return {EState::eNotDone, iLookErr};
    if (eRegular == ELook::eNo)
        return Rename(temp, target);
    // Where the names cannot tell what a call left, the old file may be under either name: both stay.
    auto unsettled = [&](const fs::path& aside, const SAnswer& answer) {
        old = aside;
        bUnsettled = true;
        return answer;
    };
    fs::path aside = planned.empty() ? CRunMark::TemporaryPathFor(target) : planned;
    bool bLinked = false;
    for (int iAttempt = 0; iAttempt < 16; ++iAttempt, aside = CRunMark::TemporaryPathFor(target)) {
        const SAnswer link = Link(target, aside);
        if (link.IsDone()) {
            bLinked = true;
            break;
        }
        if (link.eState == EState::eCannotTell)
            return unsettled(aside, link);
        // A planned name is the one a set's journal gives: no other will do.
        if (link.iErr != EEXIST || !planned.empty())
            break;
    }
    // The old file's second name is looked at before the target is renamed over: a link answered as done
    // that did not happen would leave the old file nowhere.
    if (bLinked) {
        SKey kept;
        SKey now;
        const ELook eKept = KeyOf(aside, kept);
        const ELook eNow = KeyOf(target, now);
        if (eKept == ELook::eCannotTell || eNow == ELook::eCannotTell)
            return unsettled(aside, {EState::eCannotTell, EIO});
        if (eKept != ELook::eYes || eNow != ELook::eYes || kept != now)
            return {EState::eNotDone, EIO};
    }
    if (!bLinked) {
        const SAnswer rename = RenameNoReplace(target, aside);
        if (rename.eState == EState::eCannotTell)
            return unsettled(aside, rename);
        if (!rename.IsDone())
            return rename;
    }
    const SAnswer moved = Rename(temp, target);
    if (moved.IsDone()) {
        old = aside;
        return moved;
    }
    if (moved.eState == EState::eCannotTell)
        return unsettled(aside, moved);
    // Not moved, as the names show. A linked old file is a second name of the target while the target
    // still holds it; one renamed aside goes back.
    SKey kept;
    SKey now;
    const bool bSecondName = bLinked && KeyOf(aside, kept) == ELook::eYes && KeyOf(target, now) == ELook::eYes && kept == now;
    if (bSecondName ? Remove(aside) == ELook::eYes : !bLinked && RenameNoReplace(aside, target).IsDone())
        return moved;
    return unsettled(aside, moved);
}

CNameChange::ELook CNameChange::HoldsMoved(const fs::path& from, const fs::path& target, const SKey& key)
{
    SKey now;
    const ELook eTarget = KeyOf(target, now);
    if (eTarget != ELook::eYes)
        return eTarget;
    if (now != key)
        return ELook::eNo;
    SKey left;
    const ELook eFrom = KeyOf(from, left);
    // A name left over from a link and a removal is a second name of the moved file.
    if (eFrom == ELook::eNo || (eFrom == ELook::eYes && left == key))
        return ELook::eYes;
    return eFrom == ELook::eCannotTell ? ELook::eCannotTell : ELook::eNo;
}

CNameChange::ELook CNameChange::Remove(const fs::path& path)
{
    CFolderCall::UnlinkHeld(path);
    return IsFree(path);
}
