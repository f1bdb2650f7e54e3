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
        bListed = fnWrite(file);
        if (bListed)
            file.Close();
        else
            file.Abort();
    } catch (CFileException*) {
        file.Abort();
        CAtomicFile::RemoveTemporary(strStaged);
        throw;
    } catch (CEavException&) {
        // A writer's catch chain turns the file's own fault into a general exception: it passes on as the
        // file fault it is, so that a full disk is told as one.
        file.Abort();
        CAtomicFile::RemoveTemporary(strStaged);
        if (file.GetWriteFaultCause() == CFileException::none)
            throw;
        throw new CFileException(file.GetWriteFaultCause(), strStaged, file.GetWriteFaultError());
    }
    CAtomicFile::RemoveTemporary(m_strStagedSide);
    m_strStagedSide = bListed ? strStaged : CString();
    if (!bListed)
        m_eSide = ESide::eNone;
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

CString CTarmexJobFilePair::MoveEarlierSideAside() const
{
    // An earlier side file leaves its name before the job file takes its own: between the two, and after a
    // kill there, the name is free, never a list of another job file's bars. Only a regular file is a side
    // file; a name that cannot be looked at fails the publish with nothing changed.
    if (m_eSide != ESide::eNone || m_strSidePath.IsEmpty())
        return CString();
    const std::filesystem::path side = PathFromCString(m_strSidePath);
    int iLookErr = 0;
    const CNameChange::ELook eRegular = CNameChange::IsRegularFile(side, &iLookErr);
    if (eRegular == CNameChange::ELook::eCannotTell)
        CFileException::ThrowErrno(iLookErr, m_strSidePath);
    if (eRegular == CNameChange::ELook::eNo)
        return CString();
    const CString strAside = CAtomicFile::MakeTemporaryPath(m_strSidePath);
    const CNameChange::SAnswer moved = CNameChange::RenameNoReplace(side, PathFromCString(strAside));
    if (moved.IsDone())
        return strAside;
    if (!(moved.eState == CNameChange::EState::eNotDone && CNameChange::IsNameMissing(moved.iErr)))
        CFileException::ThrowErrno(moved.iErr, m_strSidePath);
    return CString();
}

void CTarmexJobFilePair::PutEarlierSideBack(const CString& strAside) const noexcept
{
    // The earlier side file belongs to the job file that still stands. Where its name was taken meanwhile it
    // stays under its temporary name, which a later run's clean-up removes.
    if (!strAside.IsEmpty())
        (void)CNameChange::RenameNoReplace(PathFromCString(strAside), PathFromCString(m_strSidePath));
}

CString CTarmexJobFilePair::Publish(const std::function<void()>& fnRenaming)
{
    std::vector<CAtomicFile::SComplete> vctFiles;
    if (m_eSide == ESide::eWritten)
        vctFiles.push_back({m_strStagedSide, m_strSidePath, m_bReplace});
    vctFiles.push_back({m_strStagedJob, m_strJobPath, m_bReplace});
    const CString strAside = MoveEarlierSideAside();
    try {
        CAtomicFile::MoveTogether(vctFiles, fnRenaming);
    } catch (CFileException*) {
        PutEarlierSideBack(strAside);
        throw;
    }
    m_strStagedJob.Empty();
    m_strStagedSide.Empty();
    if (strAside.IsEmpty())
        return CString();
    CAtomicFile::RemoveTemporary(strAside);
    return m_strSidePath;
}

bool CTarmexJobFilePair::PublishWrittenJob(const std::function<bool()>& fnWrite, CString& strRemovedSide)
{
    strRemovedSide.Empty();
    const CString strAside = MoveEarlierSideAside();
    bool bWritten = false;
    try {
        bWritten = fnWrite();
    } catch (...) {
        PutEarlierSideBack(strAside);
        throw;
    }
    if (!bWritten) {
        PutEarlierSideBack(strAside);
        return false;
    }
    if (!strAside.IsEmpty()) {
        CAtomicFile::RemoveTemporary(strAside);
        strRemovedSide = m_strSidePath;
    }
    return true;
}

bool CTarmexJobFilePair::IsJournalStanding() const
{
    std::vector<CAtomicFile::SComplete> vctFiles;
    if (m_eSide == ESide::eWritten)
        vctFiles.push_back({m_strStagedSide, m_strSidePath, m_bReplace});
    vctFiles.push_back({m_strStagedJob, m_strJobPath, m_bReplace});
    return CAtomicFile::IsJournalStanding(vctFiles);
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
