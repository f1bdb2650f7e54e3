/*
 * Passes each step of backing up and restoring the fabrication data to the one CPbzMDFBackupHelper
 * object, which holds what a call leaves for the next. Loading fills it, GetImportList and Import
 * then work on what was loaded, and the import stays pending there until CompleteImport commits it
 * or RefreshCaches abandons it. What is added here is the lock, the announcements, the outcomes
 * per entry and the reload of the facade's fabrication data.
 */
#include "Backup/TarmexMDFBackup.h"

#include "Backup/TarmexBackupHelper.h"
#include "eav/CatchChain.h"
#include "eav/Texts.h"
#include "pbz/PbzLockServer.h"
#include "pbz/PbzMDFAluFacade.h"
#include "pbz/PbzMDFBackupHelper.h"

static const wchar_t* const s_pszSource = L".\\TarmexMDFBackup.cpp";

const CString& CTarmexMDFBackup::SerialClassName()
{
    static const CString s_strName(L"CTarmexMDFBackup");
    return s_strName;
}

CEavSerializable* CTarmexMDFBackup::CreateNewObject() { return new (std::nothrow) CTarmexMDFBackup(); }

CString CTarmexMDFBackup::GetBackupDescription() { return DbiGetText(GetID()); }

std::vector<CString> CTarmexMDFBackup::GetDetails()
{
    std::vector<CString> vctDetails;
    CPbzMDFBackupHelper::GetObjectW().GetDetails(vctDetails);
    return vctDetails;
}

CTVector<CString> CTarmexMDFBackup::GetImportList()
{
    CTVector<CString> vctEntries;
    CPbzMDFBackupHelper::GetObjectW().GetImportList(vctEntries);
    return vctEntries;
}

void CTarmexMDFBackup::CleanImportList() { CPbzMDFBackupHelper::GetObjectW().CleanImportList(); }

void CTarmexMDFBackup::SerializeObject(CEavSerialize& ser)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (ser.IsStoring())
            CPbzMDFBackupHelper::GetObjectW().Storing(GetExportList(), ser);
        else
            CPbzMDFBackupHelper::GetObjectW().Loading(ser);
    });
}

void CTarmexMDFBackup::Import(CTVector<CString>& vctEntries, bool bOverwrite)
{
    // The lock lives to the end of this block, so it also covers the reload.
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CTarmexImportLock lock(GetLockName(), GetID());
        if (!lock.IsGranted())
            return;
        CPbzLockServer::SendMessageToClients(GetLockName(), CString());
        CPbzLockServer::OnMessage(GetLockName(), CString());
        ClearOutcomes();
        // The helper reports into a map of its own, keyed by entry text; the outcomes are copied
        // to this object's afterwards, so if the helper throws, none of them is noted here.
        std::map<CString, CEavRestoreOutcome> mapOutcomes;
        CPbzMDFBackupHelper::GetObjectW().Import(vctEntries, bOverwrite, &mapOutcomes);
        for (const auto& [strEntry, outcome] : mapOutcomes)
            OutcomeOf(strEntry) = outcome;
        CPbzMDFAluFacade::GetObjectW()->InitFabricationData();
    });
}

void CTarmexMDFBackup::RefreshCaches()
{
    // The pending import is given up before the reload, so that the data read again are those of
    // the file as it stands.
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CPbzMDFBackupHelper::GetObjectW().AbandonImport();
        CPbzMDFAluFacade::GetObjectW()->InitFabricationData();
    });
}

void CTarmexMDFBackup::JournalCompletion(const CString& strMarkDatabase, CDbiCommitMark::CBegun* pBegun)
{
    EavCatchChain(s_pszSource, __LINE__, [&] { CPbzMDFBackupHelper::GetObjectW().JournalImport(strMarkDatabase, pBegun); });
}

void CTarmexMDFBackup::CompleteImport()
{
    EavCatchChain(s_pszSource, __LINE__, [&] { CPbzMDFBackupHelper::GetObjectW().CommitImport(); });
}
