#pragma once

// CTarmexFacadeFileBackup: the customer's own facade file in a backup (data type 30509): the rows of
// table PbzFacadeFileCustomer (logical database "pbzuser1"), one per profile article and T-cleat type
// with its member dimensions. The maker's facade file and the T-cleat types themselves are not carried.
// The export offers one choice per T-cleat type the table uses and writes every row, or the rows of the
// chosen types; the restore writes the rows of the chosen types, keeping the rows already stored or
// overwriting the row of the same article and type, never deleting one, and then has the customer
// facade-file cache read the table again.
//
// Choices and import entries: "<T-cleat type number> : <display text of the type>"; the number (the
// text before the first ':', trimmed) picks the type's rows. A key that is no number is an error that
// names it. The display texts come from this installation's T-cleat types, never from the file; the
// T-cleat type service is asked through the access hub each time, so a backup object outliving the
// hub's clean-up never reaches a released one.
//
// In the file: vector "TARMEXFACADEFILEDATA" of CPbzFacadeFileCustomerData rows.

#include "Backup/TarmexBackupClass.h"
#include "Backup/TarmexBackupHelper.h"
#include "workings/facade/PbzFacadeFileCustomerData.h"

class CTarmexFacadeFileBackup : public CTarmexBackupClass
{
    DECLARE_RUNTIME_CLASS(CTarmexFacadeFileBackup)
public:
    CTarmexFacadeFileBackup() = default;
    ~CTarmexFacadeFileBackup() override = default;

    static const CString& SerialClassName();
    const CString& GetSerialClassName() const override { return SerialClassName(); }
    static CEavSerializable* CreateNewObject();

    // One choice per T-cleat type the customer table uses, ascending by number.
    std::vector<CString> GetDetails() override;
    long GetID() override { return 30509; }
    CString GetBackupDescription() override;
    CString GetBackupName() override { return L"TARMEXFACADEFILEBACKUP"; }
    bool ListsEntries() const override { return true; }
    CString GetLockName() override { return L"Drevo_TarmexFacadeFile"; }
    // One entry per T-cleat type of the file read last, ascending by number.
    CTVector<CString> GetImportList() override;
    void CleanImportList() override { s_vctImport.Clear(); }

    // Writes the rows of the chosen T-cleat types of the file read last under the facade-file lock
    // (refused: nothing, no exception). A stored row of the same article and type is overwritten when
    // bOverwrite and kept otherwise; the file's other rows are added. Nothing is deleted: stored rows
    // the file lacks, and every row of a type not chosen, stay. Then the customer facade-file cache,
    // when there is one, reads the table again.
    void Import(CTVector<CString>& vctSelection, bool bOverwrite) override;
    // The customer facade-file cache, when there is one, reads the table again (edits not saved are
    // gone).
    void RefreshCaches() override;

    // Storing: the rows of the export list's types ("$COMPLETE$": all, by type number, then article;
    // chosen types in ascending order of their number's text, each by article). Loading: replaces the
    // rows read last.
    void SerializeObject(CEavSerialize& ser) override;

    static const CTVector<CPbzFacadeFileCustomerData*>& GetImportRows() { return s_vctImport.Get(); }

private:
    static CTarmexOwnedRows<CPbzFacadeFileCustomerData> s_vctImport; // the rows of the file read last
};
