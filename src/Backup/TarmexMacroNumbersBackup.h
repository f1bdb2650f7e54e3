#pragma once

// CTarmexMacroNumbersBackup: the user's own macro numbers in a backup (data type 30783): every row of
// table "MakroNumbersCustomer" (logical database "pbzuser1"). The restore writes the rows of the file
// with the table numbers of an older backup ported (CTarmexPortingOption). Exported and imported whole.
//
// In the file: vector "TARMEXMACRONUMBERSDATA" of CPbzMakroNumbersCustomerData rows.

#include "Backup/TarmexBackupClass.h"
#include "Backup/TarmexBackupHelper.h"
#include "rulesdb/PbzMakroNumbersCustomerData.h"

class CTarmexMacroNumbersBackup : public CTarmexBackupClass
{
    DECLARE_RUNTIME_CLASS(CTarmexMacroNumbersBackup)
public:
    CTarmexMacroNumbersBackup() = default;
    ~CTarmexMacroNumbersBackup() override = default;

    static const CString& SerialClassName();
    const CString& GetSerialClassName() const override { return SerialClassName(); }
    static CEavSerializable* CreateNewObject();

    std::vector<CString> GetDetails() override { return {L"$COMPLETE$"}; }
    long GetID() override { return 30783; }
    CString GetBackupDescription() override;
    CString GetBackupName() override { return L"TARMEXMACRONUMBERSBACKUP"; }
    CString GetLockName() override { return L"Drevo_TarmexMacroNumbers"; }
    // No choice on import.
    CTVector<CString> GetImportList() override { return CTVector<CString>(); }
    void CleanImportList() override { s_vctImport.Clear(); }

    // Writes the rows read last under the macro-number lock (refused: nothing, no exception);
    // vctEntries is not used. Each row's table number is ported first and the row is sought under the
    // ported key (macro and table number): a stored row is replaced when bOverwrite, else kept. Rows the
    // file lacks stay. Then the customer macro-number catalogue, when someone holds it, reads the table
    // again.
    void Import(CTVector<CString>& vctEntries, bool bOverwrite) override;
    // The customer macro-number catalogue, when someone holds it, reads the table again.
    void RefreshCaches() override;

    // Storing: every row of the table. Loading: replaces the rows read last.
    void SerializeObject(CEavSerialize& ser) override;

    static const CTVector<CPbzMakroNumbersCustomerData*>& GetImportRows() { return s_vctImport.Get(); }

private:
    static CTarmexOwnedRows<CPbzMakroNumbersCustomerData> s_vctImport; // the rows of the file read last
};
