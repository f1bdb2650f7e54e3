#pragma once

// CTarmexWorkgroupBackup: the user's workgroups in a backup (data type 30436): the rows of table
// "Workgroups" (logical database "pbzuser1"), numbered groups of macro lines. The export offers one
// choice per stored group and writes every row, or the rows of the chosen groups; the restore writes
// the rows of the chosen groups, with the table numbers of an older backup ported (CTarmexPortingOption),
// keeping the rows already stored or replacing each chosen group whole, and then refreshes the
// workgroups service.
//
// Choices and import entries: "<group number> : <description>"; the number (the text before the first
// ':', trimmed) picks the group's rows. A key that is no number is an error that names it.
//
// In the file: vector "PBZWORKGROUPSDATA" of CPbzWorkgroupsData rows.

#include "Backup/TarmexBackupClass.h"
#include "Backup/TarmexBackupHelper.h"
#include "rulesdb/PbzWorkgroupsData.h"

class CTarmexWorkgroupBackup : public CTarmexBackupClass
{
    DECLARE_RUNTIME_CLASS(CTarmexWorkgroupBackup)
public:
    CTarmexWorkgroupBackup() = default;
    ~CTarmexWorkgroupBackup() override = default;

    static const CString& SerialClassName();
    const CString& GetSerialClassName() const override { return SerialClassName(); }
    static CEavSerializable* CreateNewObject();

    // One choice per group the workgroups service holds, in its order (ascending group number).
    std::vector<CString> GetDetails() override;
    long GetID() override { return 30436; }
    CString GetBackupDescription() override;
    CString GetBackupName() override { return L"TARMEXWORKGROUPBACKUP"; }
    bool ListsEntries() const override { return true; }
    CString GetLockName() override { return L"Drevo_TarmexWorkgroup"; }
    // One entry per group of the file read last, in the order of first appearance, with the
    // description of its first row.
    CTVector<CString> GetImportList() override;
    void CleanImportList() override { s_vctImport.Clear(); }

    // Writes the rows of the chosen groups of the file read last under the workgroup lock (refused:
    // nothing, no exception), in one rewrite of the table, their table numbers ported. bOverwrite: each
    // chosen group the file holds is replaced whole; otherwise a stored row (same group and line
    // number) is kept unported and the file's other rows are added. Groups not chosen, and chosen ones
    // the file lacks, stay. Then the workgroups service, when someone holds it, reads the table again.
    void Import(CTVector<CString>& vctSelection, bool bOverwrite) override;
    // The workgroups service, when someone holds it, reads the table again.
    void RefreshCaches() override;

    // Storing: the rows of the export list's groups ("$COMPLETE$": all; chosen groups in ascending
    // order of their number's text), each ordered by line number. Loading: replaces the rows read last.
    void SerializeObject(CEavSerialize& ser) override;

    static const CTVector<CPbzWorkgroupsData*>& GetImportRows() { return s_vctImport.Get(); }

private:
    static CTarmexOwnedRows<CPbzWorkgroupsData> s_vctImport; // the rows of the file read last
};
