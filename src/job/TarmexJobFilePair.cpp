#include "job/TarmexJobFilePair.h"

#include "afx/AtomicFile.h"
#include "afx/FileException.h"
#include "afx/NameChange.h"
#include "afx/Path.h"
#include "afx/StdioFile.h"
#include "eav/EavException.h"
#include "eav/EavFile.h"
#include "job/TarmexJobFile.h"

#include <cerrno>

CTarmexJobFilePair::~CTarmexJobFilePair() { Discard(); }

void CTarmexJobFilePair::Begin(const CString& strJobPath, const CString& strSidePath, ESide eSide, bool bReplace)
{
    Discard();
    m_strJobPath = strJobPath;
    m_strSidePath = strSidePath;
    m_eSide = eSide;
    m_bReplace = bReplace;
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

void CTarmexJobFilePair::RewriteSide(const std::function<bool(CStdioFile&)>& fnWrite)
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
    CAtomicFile::RemoveTemporary(m_strStagedSide);
    m_strStagedSide = bListed ? strStaged : CString();
    if (!bListed)
        m_eSide = ESide::eNone;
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

void CTarmexJobFilePair::KeepSide() noexcept
{
    DropSide();
    m_eSide = ESide::eKept;
}

std::vector<CAtomicFile::SComplete> CTarmexJobFilePair::StagedFiles() const
{
    std::vector<CAtomicFile::SComplete> vctFiles;
    if (m_eSide == ESide::eWritten)
        vctFiles.push_back({m_strStagedSide, m_strSidePath, m_bReplace});
    vctFiles.push_back({m_strStagedJob, m_strJobPath, m_bReplace});
    return vctFiles;
}

std::vector<CAtomicFile::SComplete> CTarmexJobFilePair::SetFiles() const
{
    std::vector<CAtomicFile::SComplete> vctFiles = StagedFiles();
    // An earlier side file under the side name goes with the set, inside its journal: it leaves its name before
    // the job file takes its own, and a kill at any point leaves it for the next run to put back beside the
    // job file it belongs to. Only a regular file is a side file; a name that cannot be looked at fails the
    // publish with nothing changed.
    if (m_eSide == ESide::eWritten) {
        if (const CString strOwner = SideNameOwner(); !strOwner.IsEmpty())
            CFileException::ThrowWithReason(EEXIST, m_strSidePath,
                                            L"the name belongs to the side file of the job file " + ShownPath(strOwner) +
                                                L" beside it, which an earlier job left there; the side file of " + ShownPath(m_strJobPath) +
                                                L" would replace it beside a job file it was not written with, so nothing was changed");
    }
    if (m_eSide == ESide::eNone && !m_strSidePath.IsEmpty() && SideNameOwner().IsEmpty()) {
        int iLookErr = 0;
        const CNameChange::ELook eRegular = CNameChange::IsRegularFile(PathFromCString(m_strSidePath), &iLookErr);
        if (eRegular == CNameChange::ELook::eCannotTell)
            CFileException::ThrowErrno(iLookErr, m_strSidePath);
        if (eRegular == CNameChange::ELook::eYes)
            vctFiles.push_back({CString(), m_strSidePath, true, false, true});
    }
    return vctFiles;
}

CString CTarmexJobFilePair::SideNameOwner() const
{
    if (m_strSidePath.IsEmpty() || m_strJobPath.IsEmpty())
        return CString();
    const std::filesystem::path side = PathFromCString(m_strSidePath);
    const std::filesystem::path job = PathFromCString(m_strJobPath);
    if (side.parent_path() == job.parent_path())
        return CString();
    const std::filesystem::path beside = side.parent_path() / job.filename();
    int iLookErr = 0;
    const CNameChange::ELook eThere = CNameChange::IsRegularFile(beside, &iLookErr);
    if (eThere == CNameChange::ELook::eCannotTell)
        CFileException::ThrowErrno(iLookErr, CStringFromPath(beside));
    return eThere == CNameChange::ELook::eYes ? CStringFromPath(beside) : CString();
}

CString CTarmexJobFilePair::Publish(const std::function<void()>& fnRenaming)
{
    const std::vector<CAtomicFile::SComplete> vctFiles = SetFiles();
    CAtomicFile::MoveTogether(vctFiles, fnRenaming);
    m_strStagedJob.Empty();
    m_strStagedSide.Empty();
    return vctFiles.back().bRemoveTarget ? m_strSidePath : CString();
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
