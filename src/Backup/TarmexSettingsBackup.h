#pragma once

// CTarmexSettingsBackup: the PBZ settings in a backup (data type 30308): every row of table
// "PbzSettings" (logical database "pbzuser1"), one per machine type and user, with the id of the user
// who exported. A restore takes the exporter's rows and the default rows (UserID -1) of the file, gives
// the exporter's rows to the user who restores, and makes the settings service read the table again.
// Exported and imported whole.
//
// In the file: long "USERID" (the exporter, -1 when nobody was logged on), then vector
// "TARMEXSETTINGSDATA" of CTarmexSettingsData rows. A file without "USERID" cannot tell whose rows it
// holds: reading it notes a fault, so that the restore refuses it.

#include "Backup/TarmexBackupClass.h"
#include "Backup/TarmexBackupHelper.h"
#include "rulesdb/TarmexSettingsData.h"

class CTarmexSettingsBackup : public CTarmexBackupClass
{
    DECLARE_RUNTIME_CLASS(CTarmexSettingsBackup)
public:
    CTarmexSettingsBackup() = default;
    ~CTarmexSettingsBackup() override = default;

    static const CString& SerialClassName();
    const CString& GetSerialClassName() const override { return SerialClassName(); }
    static CEavSerializable* CreateNewObject();

    std::vector<CString> GetDetails() override { return {L"$COMPLETE$"}; }
    long GetID() override { return 30308; }
    CString GetBackupDescription() override;
    CString GetBackupName() override { return L"TARMEXSETTINGSBACKUP"; }
    CString GetLockName() override { return L"Drevo_TarmexSettings"; }
    // No choice on import.
    CTVector<CString> GetImportList() override { return CTVector<CString>(); }
    void CleanImportList() override;

    // Writes the rows read last under the settings lock (refused: nothing, no exception); vctEntries is
    // not used. Rows of users other than the exporter are passed over; the exporter's rows become the
    // rows of the user logged on now; a MaxLengthStanding below 0.1 becomes 20000; PbzType becomes the
    // text of TextNrPbz. bOverwrite: the restoring user's rows lose CurrentPbz first, and a stored row
    // of the same machine type and user is replaced; otherwise it is kept whole. With nobody logged on
    // only the default rows are taken, and a message says that the exporter's rows were not. Then the
    // settings service reads the table again.
    void Import(CTVector<CString>& vctEntries, bool bOverwrite) override;
    // The settings service reads the table again.
    void RefreshCaches() override;

    // Storing: the id of the user logged on and every row of the table. Loading: replaces the rows and
    // the exporter's id read last.
    void SerializeObject(CEavSerialize& ser) override;

    // What the file read last holds.
    static const CTVector<CTarmexSettingsData*>& GetImportRows() { return s_vctImport.Get(); }
    static long GetFileUserID() { return s_lFileUserID; }

private:
    static CTarmexOwnedRows<CTarmexSettingsData> s_vctImport; // the rows of the file read last
    static long s_lFileUserID;                                 // the exporter's id read last
};
