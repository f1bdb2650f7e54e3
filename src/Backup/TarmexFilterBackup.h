#pragma once

// CTarmexFilterBackup: the user's job filters in a backup (data type 30434): the lines of table
// "PbzFilterData" (logical database "pbzuser1"). The export offers one choice per stored filter and
// writes every line of every filter, or the lines of the chosen ones; the restore writes the lines of
// the chosen filters, keeping the lines already stored or replacing each chosen filter whole.
//
// Choices and import entries: "<filter name> : <description>" (NamedEntryText: a name that holds the
// separator or a blank at an end stands quoted). An entry picks the lines of the filter it was listed for,
// found whole among the entries listed; a filter's bare name picks it too.
//
// In the file: vector "PBZFILTERDATA" of CPbzFilterData lines.

#include "Backup/TarmexBackupClass.h"
#include "Backup/TarmexBackupHelper.h"
#include "jobfilter/PbzFilterData.h"

class CTarmexFilterBackup : public CTarmexBackupClass
{
    DECLARE_RUNTIME_CLASS(CTarmexFilterBackup)
public:
    CTarmexFilterBackup() = default;
    ~CTarmexFilterBackup() override = default;

    static const CString& SerialClassName();
    const CString& GetSerialClassName() const override { return SerialClassName(); }
    static CEavSerializable* CreateNewObject();

    // One choice per stored filter, in name order.
    std::vector<CString> GetDetails() override;
    long GetID() override { return 30434; }
    CString GetBackupDescription() override;
    CString GetBackupName() override { return L"TARMEXFILTERBACKUP"; }
    bool ListsEntries() const override { return true; }
    CString GetLockName() override { return L"Drevo_TarmexFilter"; }
    // One entry per filter of the file read last, in the order of first appearance, with the
    // description of its first line.
    CTVector<CString> GetImportList() override;
    void CleanImportList() override { s_vctImport.Clear(); }

    // Writes the lines of the chosen filters of the file read last under the filter lock (refused:
    // nothing, no exception), in one rewrite of the table. bOverwrite: each chosen filter the file
    // holds is replaced whole; otherwise a stored line (same name and line number) is kept and the
    // file's other lines are added. Filters not chosen, and chosen ones the file lacks, stay. A line is
    // sought by its name and number among the lines this import wrote too: a file holding one line number
    // of a filter twice gives one line, the later row's (bOverwrite) or the earlier's.
    void Import(CTVector<CString>& vctSelection, bool bOverwrite) override;

    // Storing: the lines of the export list's filters ("$COMPLETE$": all) ordered by name, then line
    // number. Loading: replaces the lines read last.
    void SerializeObject(CEavSerialize& ser) override;

    static const CTVector<CPbzFilterData*>& GetImportRows() { return s_vctImport.Get(); }

private:
    // The filters of the file read last, each entry with its filter's name, in the order of first appearance.
    static CTarmexNamedEntries<CString> ImportedFilters();

    static CTarmexOwnedRows<CPbzFilterData> s_vctImport; // the lines of the file read last
};
