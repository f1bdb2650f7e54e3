#pragma once

// CTarmexMDFBackup: the host's fabrication data in a backup (data type 30784). Everything is the
// machining base library's CPbzMDFBackupHelper; this class fits it into the backup: the choices are the
// project types 0 and 2, and the import runs under the fabrication-data lock, announces itself to the
// other clients of the lock server and to this one, lets the helper import, and makes the facade data
// read the fabrication data again.
//
// The helper leaves the changed host master data file pending: CompleteImport puts it in place once
// the restore's databases have committed; after a rollback RefreshCaches gives it up and the
// fabrication data are read again from the file as it stands.

#include "Backup/TarmexBackupClass.h"

class CTarmexMDFBackup : public CTarmexBackupClass
{
    DECLARE_RUNTIME_CLASS(CTarmexMDFBackup)
public:
    CTarmexMDFBackup() = default;
    ~CTarmexMDFBackup() override = default;

    static const CString& SerialClassName();
    const CString& GetSerialClassName() const override { return SerialClassName(); }
    static CEavSerializable* CreateNewObject();

    // The helper's choices for the project types 0 and 2.
    std::vector<CString> GetDetails() override;
    long GetID() override { return 30784; }
    CString GetBackupDescription() override;
    CString GetBackupName() override { return L"TARMEXMDFBACKUP"; }
    bool ListsEntries() const override { return true; }
    CString GetLockName() override { return L"Drevo_TarmexMDF"; }
    // The helper's entries of the file read last.
    CTVector<CString> GetImportList() override;
    void CleanImportList() override;

    // Under the fabrication-data lock (refused: nothing at all, no exception): announces the import to
    // the other clients and to this one, lets the helper import the chosen entries, and reloads the
    // fabrication data.
    void Import(CTVector<CString>& vctEntries, bool bOverwrite) override;
    // The records go into the host master data file, put in place after the databases' commit.
    bool KeepsRecord() const override { return true; }
    // Gives up a pending import and reads the fabrication data again.
    void RefreshCaches() override;
    // Puts the pending import in place.
    void JournalCompletion(const CString& strMarkDatabase, CDbiCommitMark::CBegun* pBegun) override;
    void CompleteImport() override;

    // Storing: the helper writes the chosen records. Loading: the helper reads them.
    void SerializeObject(CEavSerialize& ser) override;
};
