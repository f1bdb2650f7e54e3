#pragma once

// CTarmexCustomizationBackup: the rows of the customization table in a backup file. Not a data type
// the user chooses (the factory does not register it): the front end writes it first when the local
// rules use three-digit table numbers, and reads it first from a file to decide whether the file's
// table numbers are ported. Its rows are never written back into the table.
//
// In the file: vector "PBZCUSTOMIZATIONDATA" of CTarmexCustomizationData rows.

#include "Backup/Customization/TarmexCustomization.h"
#include "Backup/Customization/TarmexCustomizationData.h"
#include "Backup/TarmexBackupClass.h"
#include "Backup/TarmexBackupHelper.h"

class CTarmexCustomizationBackup : public CTarmexBackupClass
{
    DECLARE_RUNTIME_CLASS(CTarmexCustomizationBackup)
public:
    CTarmexCustomizationBackup() = default;
    ~CTarmexCustomizationBackup() override = default;

    static const CString& SerialClassName();
    const CString& GetSerialClassName() const override { return SerialClassName(); }
    static CEavSerializable* CreateNewObject();

    std::vector<CString> GetDetails() override { return {L"$COMPLETE$"}; }
    long GetID() override { return 31370; }
    CString GetBackupDescription() override;
    CString GetBackupName() override { return L"TARMEXCUSTOMIZATIONBACKUP"; }
    // No choice on import.
    CTVector<CString> GetImportList() override { return CTVector<CString>(); }
    // Empties the rows read last.
    void CleanImportList() override { ClearImport(); }
    // Does nothing: the rows only tell how the file's table numbers are to be read.
    void Import(CTVector<CString>& vctEntries, bool bOverwrite) override;

    // Storing: every row of the table, sorted by ID. Loading: replaces the rows read last.
    void SerializeObject(CEavSerialize& ser) override;

    // The Wert of the first row read last (in file order) with that ID; 0 when there is none.
    static long GetValue(CTarmexCustomization::ECustomization eID);
    // Forgets the rows read last.
    static void ClearImport();

private:
    static CTarmexOwnedRows<CTarmexCustomizationData> s_vctImport; // the rows of the file read last
};
