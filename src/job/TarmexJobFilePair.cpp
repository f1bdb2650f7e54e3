#include "job/TarmexJobFilePair.h"

#include "afx/AtomicFile.h"
#include "afx/FileException.h"
#include "afx/FolderCall.h"
#include "afx/NameChange.h"
#include "afx/Path.h"
#include "afx/StdioFile.h"
#include "eav/EavException.h"
#include "eav/EavFile.h"
#include "eav/EavSettings.h"
#include "eav/EavTracer.h"
#include "eav/MessageBox.h"
#include "job/TarmexJobFile.h"

#include <cerrno>

static const wchar_t* const s_pszSource = L".\\TarmexJobFilePair.cpp";

CTarmexJobFilePair::~CTarmexJobFilePair() { Discard(); }

void CTarmexJobFilePair::Begin(const CString& strJobPath, const CString& strSidePath, ESide eSide, bool bReplace)
{
    Discard();
    m_strJobPath = strJobPath;
    m_strSidePath = strSidePath;
    m_eSide = eSide;
    m_bReplace = bReplace;
    m_strSideOwner.Empty();
    m_eDecided = EVerdict::eUnchanged;
    m_eJudged = ESide::eNone;
    m_strRemoved.Empty();
    m_strUnreadable.Empty();
    m_strSideListsOf.Empty();
    m_strOwnSource.Empty();
    m_strStagedJob = CAtomicFile::MakeTemporaryPath(strJobPath);
    if (eSide == ESide::eWritten)
        m_strStagedSide = CAtomicFile::MakeTemporaryPath(strSidePath);
}

void CTarmexJobFilePair::MoveTo(const CString& strJobPath)
{
    m_strJobPath = strJobPath;
    m_strSidePath = GetCompressListFilePath(strJobPath);
}

void CTarmexJobFilePair::AddIntermediate(const CString& strPath)
{
    if (!strPath.IsEmpty())
        m_vctIntermediate.push_back(strPath);
}

CString CTarmexJobFilePair::Restage()
{
    const CString strRead = m_strStagedJob;
    AddIntermediate(strRead);
    m_strStagedJob = CAtomicFile::MakeTemporaryPath(m_strJobPath);
    return strRead;
}

void CTarmexJobFilePair::RewriteSide(const SideRewriter& fnWrite)
{
    // Whole or not at all, under a temporary name of its own: the staged side file stays until the new one is
    // complete.
    const CString strStaged = CAtomicFile::MakeTemporaryPath(m_strSidePath);
    CStdioFile file;
    CFileException openError(CFileException::none, strStaged);
    if (!CEavFile::CreateFileRepeat(strStaged, file, 0, openError))
        throw new CFileException(openError.m_cause, openError.m_strFileName, openError.m_lOsError, openError.m_strReason);
    bool bListed = false;
    try {
        RunWriter(file, [&] { bListed = fnWrite(file); });
        if (bListed)
            file.Close();
        else
            file.Abort();
    } catch (...) {
        file.Abort();
        CAtomicFile::RemoveTemporary(strStaged);
        throw;
    }
    if (!m_strStagedSide.IsEmpty())
        CAtomicFile::RemoveTemporary(m_strStagedSide);
    m_strStagedSide = bListed ? strStaged : CString();
    m_eSide = bListed ? ESide::eWritten : ESide::eNone;
}

void CTarmexJobFilePair::RunWriter(const CStdioFile& file, const std::function<void()>& fnWrite)
{
    try {
        fnWrite();
    } catch (CEavException&) {
        // A writer's catch chain turns the file's own fault into a general exception: it passes on as the file
        // fault it is, so that a full disk is told as one.
        if (file.GetWriteFaultCause() == CFileException::none)
            throw;
        throw new CFileException(file.GetWriteFaultCause(), file.GetFilePath(), file.GetWriteFaultError());
    }
}

void CTarmexJobFilePair::DropSide() noexcept
{
    if (!m_strStagedSide.IsEmpty())
        CAtomicFile::RemoveTemporary(m_strStagedSide);
    m_strStagedSide.Empty();
    m_eSide = ESide::eNone;
}

std::vector<CAtomicFile::SComplete> CTarmexJobFilePair::StagedFiles() const
{
    std::vector<CAtomicFile::SComplete> vctFiles;
    if (m_eSide == ESide::eWritten)
        vctFiles.push_back({m_strStagedSide, m_strSidePath, m_bReplace});
    vctFiles.push_back({m_strStagedJob, m_strJobPath, m_bReplace});
    return vctFiles;
}

std::vector<CAtomicFile::SComplete> CTarmexJobFilePair::SetFiles(const CString& strOwner) const
{
    std::vector<CAtomicFile::SComplete> vctFiles = StagedFiles();
    // An earlier side file under the side name goes with the set, inside its journal: it leaves its name before
    // the job file takes its own, and a kill at any point leaves it for the next run to put back beside the
    // job file it belongs to. Only a regular file is a side file; a name that cannot be looked at fails the
    // publish with nothing changed. A side name that another job file owns is never the set's.
    if (m_eSide == ESide::eWritten && !strOwner.IsEmpty())
        CFileException::ThrowWithReason(EEXIST, m_strSidePath,
                                        L"the name belongs to the side file of " + OwnerWords(strOwner) + L"; the side file of " +
                                            ShownPath(m_strJobPath) + L" would replace it, so nothing was changed");
    if (m_eSide == ESide::eNone && !m_strSidePath.IsEmpty() && strOwner.IsEmpty()) {
        int iLookErr = 0;
        const CNameChange::ELook eRegular = CNameChange::IsRegularFile(PathFromCString(m_strSidePath), &iLookErr);
        if (eRegular == CNameChange::ELook::eCannotTell)
            CFileException::ThrowErrno(iLookErr, m_strSidePath);
        if (eRegular == CNameChange::ELook::eYes)
            vctFiles.push_back({CString(), m_strSidePath, true, false, true});
    }
    return vctFiles;
}

CString CTarmexJobFilePair::ReleasedJobsFolder()
{
    EavSettings settings;
    if (!settings.Open(EavSettings::GetCompanyPath() + L"\\PbzAddin", false) || !settings.HasValue(L"InstallDirectory"))
        return CString();
    // The host gives folders with a trailing backslash ("C:\\Tarmex\\").
    CString strInstall = settings.GetValueAsString(L"InstallDirectory", false, nullptr);
    strInstall.TrimRight(L"\\/");
    if (strInstall.IsEmpty())
        return CString();
    return CStringFromPath(PathFromCString(strInstall) / "ModelItems");
}

namespace {

// Whether a regular file stands under the name; a name that cannot be looked at throws.
bool StandsAsFile(const std::filesystem::path& path)
{
    int iLookErr = 0;
    const CNameChange::ELook eThere = CNameChange::IsRegularFile(path, &iLookErr);
    if (eThere == CNameChange::ELook::eCannotTell)
        CFileException::ThrowErrno(iLookErr, CStringFromPath(path));
    return eThere == CNameChange::ELook::eYes;
}

} // namespace

CString CTarmexJobFilePair::SidePathOf(const CString& strJobPath, const CString& strOutputFolder, bool* pbReleased)
{
    const std::filesystem::path job = PathFromCString(strJobPath);
    const CString strReleased = ReleasedJobsFolder();
    std::error_code ec;
    // Known by what the folder is, not by how its name is spelt: the settings may name it through a link.
    const bool bReleased = !strReleased.IsEmpty() && CFolderCall::EquivalentNamed(job.parent_path(), PathFromCString(strReleased), ec);
    if (pbReleased)
        *pbReleased = bReleased;
    if (!bReleased)
        return GetCompressListFilePath(strJobPath);
    if (strOutputFolder.IsEmpty())
        return CString();
    return GetCompressListFilePath(CStringFromPath(WholePath(PathFromCString(strOutputFolder)) / job.filename()));
}

CString CTarmexJobFilePair::AnySideNameOwner() const
{
    if (m_strSidePath.IsEmpty() || m_strJobPath.IsEmpty())
        return CString();
    const std::filesystem::path side = PathFromCString(m_strSidePath);
    const std::filesystem::path job = PathFromCString(m_strJobPath);
    if (side.parent_path() != job.parent_path()) {
        // A released job's side file in the output folder: a job file of the name beside it owns the side name.
        const std::filesystem::path beside = side.parent_path() / job.filename();
        return StandsAsFile(beside) ? CStringFromPath(beside) : CString();
    }
    // The other way round: a side file with no job file of its name beside it is no side file of a job beside it. A
    // release leaves its side file so, its job file in the folder of released jobs; where none of the name can be found
    // there, whose it is cannot be told, and the side file is its own owner's all the same: never this pair's to take
    // over or remove. Where the job file of the name stands beside it, the side file is that job file's, which this
    // pair replaces.
    if (!StandsAsFile(side) || StandsAsFile(job))
        return CString();
    // A side file that a set still standing in the folder covers is a pair taking its names (a run killed between its
    // renames, or one of another process-number space): its journal settles it, and a newer pair may stand over it.
    const CString strSideName = CStringFromPath(side.filename()), strJobName = CStringFromPath(job.filename());
    if (!CAtomicFile::StandingSets(CStringFromPath(side.parent_path()), [&](const CString& strOf) {
             return strOf == strSideName || strOf == strJobName;
         }).empty())
        return CString();
    const CString strReleased = ReleasedJobsFolder();
    if (!strReleased.IsEmpty() && PathFromCString(strReleased) != side.parent_path()) {
        const std::filesystem::path released = PathFromCString(strReleased) / job.filename();
        if (StandsAsFile(released))
            return CStringFromPath(released);
    }
    return m_strSidePath; // its owner cannot be told
}

bool CTarmexJobFilePair::IsOwnerTheFile(const CString& strOwner, const CString& strJob) const
{
    // By what the file is: the settings may name the folder of released jobs through a link.
    std::error_code ec;
    return !strOwner.IsEmpty() && !strJob.IsEmpty() && strOwner != m_strSidePath &&
           CFolderCall::EquivalentNamed(PathFromCString(strOwner), PathFromCString(strJob), ec);
}

CString CTarmexJobFilePair::SideNameOwner() const
{
    // The job file the pair's is made from owns the side file the pair carries: the pair's own.
    const CString strOwner = AnySideNameOwner();
    return IsOwnerTheFile(strOwner, m_strOwnSource) ? CString() : strOwner;
}

bool CTarmexJobFilePair::IsSideNameReleases() const
{
    return !m_strSideOwner.IsEmpty() &&
           PathFromCString(m_strSideOwner).parent_path() != PathFromCString(m_strSidePath).parent_path();
}

CString CTarmexJobFilePair::OwnerWords(const CString& strOwner) const
{
    const std::filesystem::path owner = PathFromCString(strOwner);
    if (strOwner == m_strSidePath) {
        const CString strReleased = ReleasedJobsFolder();
        return CEavException::FormatText(
            L"a job file that does not stand beside it: no job file of its name stands in %s, and whose it is cannot be told (a "
            L"release leaves its side file so, its job file under ModelItems of the installation folder%s)",
            ShownPath(owner.parent_path()),
            strReleased.IsEmpty() ? CString(L", and the settings name no InstallDirectory")
                                  : CEavException::FormatText(L", and %s holds none of this name", ShownPath(strReleased)));
    }
    if (owner.parent_path() == PathFromCString(m_strSidePath).parent_path())
        return CEavException::FormatText(L"the job file %s beside it", ShownPath(strOwner));
    return CEavException::FormatText(L"the released job file %s, which a release left in %s with its side file in the output folder",
                                     ShownPath(strOwner), ShownPath(owner.parent_path()));
}

CTarmexJobFilePair::EVerdict CTarmexJobFilePair::DecideSideNameOwner(const CString& strOwnSource)
{
    m_strOwnSource = strOwnSource;
    m_strSideOwner = SideNameOwner();
    if (m_strSideOwner.IsEmpty())
        return EVerdict::eUnchanged;
    if (m_eSide == ESide::eWritten)
        return EVerdict::eRefusedForItsJob;
    DropSide();
    m_eSide = ESide::eKept;
    return EVerdict::eLeftToItsJob;
}

CTarmexJobFilePair::EVerdict CTarmexJobFilePair::DecideSide(const CHeldBars& held, const SideRewriter& fnRewrite)
{
    // Without a side file of the pair's there is nothing to judge: an earlier one under the name goes with the
    // publish all the same, and one that belongs to the job file beside it is never the pair's to change.
    if (m_eSide == ESide::eNone || !m_strSideOwner.IsEmpty())
        return m_eDecided = EVerdict::eUnchanged;
    m_eJudged = m_eSide;
    // What the file holds cannot be told bar by bar, so neither can what a side file may list: none goes with it.
    if (!held.CanBeTold()) {
        DropSide();
        return m_eDecided = EVerdict::eCannotBeTold;
    }
    if (!held.IsListedBarLeftOut())
        return m_eDecided = EVerdict::eUnchanged;
    if (fnRewrite) {
        RewriteSide(fnRewrite);
        return m_eDecided = EVerdict::eRewritten;
    }
    DropSide();
    return m_eDecided = EVerdict::eRemoved;
}

bool CTarmexJobFilePair::TakeSideOf(const CString& strSource)
{
    if (!IsOwnerTheFile(AnySideNameOwner(), strSource))
        return false;
    DropSide();
    m_eSide = ESide::eKept;
    m_strOwnSource = strSource;
    return true;
}

void CTarmexJobFilePair::DecideSideUnreadable(const CString& strWhy)
{
    if (m_eSide != ESide::eKept || !m_strSideOwner.IsEmpty())
        return;
    m_eJudged = m_eSide;
    m_strUnreadable = strWhy;
    DropSide();
    m_eDecided = EVerdict::eUnreadable;
}

CTarmexJobFilePair::EVerdict CTarmexJobFilePair::Publish(const std::function<void()>& fnRenaming)
{
    // Whose the side name is, looked at again as the files are moved: a road that did not ask before writing (a
    // filter) learns it here, and a job file of the name may have come or gone since the job asked.
    const CString strOwner = m_eSide == ESide::eKept ? CString() : SideNameOwner();
    const bool bLeftToOwner = m_eSide == ESide::eNone && !strOwner.IsEmpty();
    const std::vector<CAtomicFile::SComplete> vctFiles = SetFiles(strOwner);
    CAtomicFile::MoveTogether(vctFiles, fnRenaming);
    m_strStagedJob.Empty();
    m_strStagedSide.Empty();
    m_strRemoved = vctFiles.back().bRemoveTarget ? m_strSidePath : CString();
    if (bLeftToOwner)
        m_strSideOwner = strOwner;
    if (m_eDecided == EVerdict::eCannotBeTold)
        return EVerdict::eCannotBeTold;
    if (bLeftToOwner)
        return EVerdict::eLeftToItsJob;
    if (m_strRemoved.IsEmpty())
        return EVerdict::eUnchanged;
    if (m_eJudged == ESide::eKept && (m_eDecided == EVerdict::eRemoved || m_eDecided == EVerdict::eUnreadable))
        return m_eDecided;
    return EVerdict::eEarlierRemoved;
}

void CTarmexJobFilePair::Tell(EVerdict eVerdict) const
{
    auto show = [](const CString& strText, unsigned nType) {
        CEavTracer::GetObjectW().Trace(strText, s_pszSource, __LINE__);
        DbiMessageBox(strText, nType, nullptr, false);
    };
    const CString strSide = ShownPath(m_strSidePath);
    const CString strJob = ShownPath(m_strJobPath);
    auto earlierRemoved = [&] {
        show(CEavException::FormatText(L"the side file %s, which an earlier job left beside the job file of this name, was removed: it "
                                       L"listed that job's groups of identical bars, and no side file goes with the job file %s now there",
                                       ShownPath(m_strRemoved), strJob),
             MB_ICONWARNING);
    };
    switch (eVerdict) {
    case EVerdict::eUnchanged:
    case EVerdict::eRewritten:
        return;
    case EVerdict::eCannotBeTold:
        show(CEavException::FormatText(L"no side file goes with the job file %s: what it holds after the filter run or the length split "
                                       L"cannot be told bar by bar (see the job summary), so a side file might list bars it does not hold",
                                       strJob),
             MB_ICONWARNING);
        if (!m_strRemoved.IsEmpty())
            earlierRemoved();
        return;
    case EVerdict::eRemoved:
        show(CEavException::FormatText(L"the side file %s was removed: it listed the groups of identical bars of the job file %s as it "
                                       L"stood before, and the filter left grouped bars out, which it may name (the filter writes no "
                                       L"side file)",
                                       ShownPath(m_strRemoved), ShownPath(m_strSideListsOf.IsEmpty() ? m_strJobPath : m_strSideListsOf)),
             MB_ICONINFORMATION);
        return;
    case EVerdict::eUnreadable:
        show(CEavException::FormatText(L"the side file %s was removed: %s, so what it lists cannot be told, and it would stand beside the "
                                       L"job file %s unjudged (the filter writes no side file)",
                                       ShownPath(m_strRemoved), m_strUnreadable, strJob),
             MB_ICONWARNING);
        return;
    case EVerdict::eCarried:
        show(CEavException::FormatText(L"the side file %s of the job file %s now goes with the job file %s beside it: it lists only bars "
                                       L"that file holds",
                                       strSide, ShownPath(m_strSideListsOf), strJob),
             MB_ICONINFORMATION);
        return;
    case EVerdict::eEarlierRemoved:
        earlierRemoved();
        return;
    case EVerdict::eLeftToItsJob:
        show(CEavException::FormatText(L"the side file %s in %s is left as it is: it belongs to %s, not to the job file %s now made, "
                                       L"which has no side file of its own",
                                       strSide, ShownPath(PathFromCString(m_strSidePath).parent_path()), OwnerWords(m_strSideOwner), strJob),
             MB_ICONWARNING);
        return;
    case EVerdict::eRefusedForItsJob: {
        const CString strSideFolder = ShownPath(PathFromCString(m_strSidePath).parent_path());
        const CString strWayOut =
            m_strSideOwner == m_strSidePath
                ? CEavException::FormatText(L"move that side file out of %s, or remove it where no release of this order needs it, or "
                                            L"give the job another output folder",
                                            strSideFolder)
            : IsSideNameReleases()
                ? CEavException::FormatText(L"move the released job file out of %s or its side file out of %s, or give the job another "
                                            L"output folder",
                                            ShownPath(PathFromCString(m_strSideOwner).parent_path()), strSideFolder)
                : CEavException::FormatText(L"move the earlier job file and its side file out of %s, or give the job another output folder",
                                            strSideFolder);
        show(CEavException::FormatText(L"The side file %s of the job file %s cannot be written: its name belongs to the side file of "
                                       L"%s, and would stand beside a job file it was not written with; no job file was made (%s)",
                                       strSide, strJob, OwnerWords(m_strSideOwner), strWayOut),
             MB_ICONERROR);
        return;
    }
    }
}

bool CTarmexJobFilePair::IsJournalStanding() const
{
    // The journal is named after the set's first file, which no earlier side file to remove ever is.
    return CAtomicFile::IsJournalStanding(StagedFiles());
}

void CTarmexJobFilePair::LeaveToJournal() noexcept
{
    m_strStagedJob.Empty();
    m_strStagedSide.Empty();
}

void CTarmexJobFilePair::Discard() noexcept
{
    for (CString* pStaged : {&m_strStagedJob, &m_strStagedSide}) {
        if (!pStaged->IsEmpty())
            CAtomicFile::RemoveTemporary(*pStaged);
        pStaged->Empty();
    }
    for (const CString& strPath : m_vctIntermediate)
        CAtomicFile::RemoveTemporary(strPath);
    m_vctIntermediate.clear();
}
