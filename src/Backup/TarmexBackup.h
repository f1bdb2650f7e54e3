#pragma once

// CTarmexBackup: the one object through which the host's backup menus export rule data into a backup
// file and import it again. It knows no data type itself: every data type is a backup class of the
// backup factory (CTarmexBackupFactory), written under its backup name.
//
// Export: GetAllDataTypes (the choices), SetExportFilter (the user's choice), DoExport, ClearExportFilter.
// Import: AnalyseImportFile, GetRecognizedDataTypes (the choices), DoImport, ClearRecognizedDataTypes.
//
// A backup file: first, when the local rules use three-digit table numbers, the customization object
// "TARMEXCUSTOMIZATIONBACKUP"; then one object per chosen data type in ascending order of ID, each under
// its backup name with its export list set to the details chosen for it. Nothing else.
//
// A restore never loses data. The analysis reads the whole file and records every fault (an object
// that cannot be read, a row passed over, a missing count, an entry no data type reads); DoImport
// refuses, writing nothing, unless the last analysis found none. It takes every chosen data type's
// lock before it writes, and writes all data types in one transaction across the rules files, committed
// once: one failure, or a crash at any moment, leaves every table of every file as it was.
//
// A restore and the table-number update exclude each other (CTarmexRulesChangeLock): DoImport writes
// under that lock, and refuses, writing nothing, when the rules' table-number mark is no longer the one
// the analysis decided the porting by. A host that holds the lock from before the analysis to the end of
// DoImport makes an update wait for the whole restore instead.
//
// What an analysis reads stays in the class-wide stores of the backup classes until the next analysis;
// the recognised list, the faults and the porting mode likewise. Host thread only.

#include "afx/String.h"
#include "eav/EavObject.h"
#include "eav/EavRestoreOutcome.h"
#include "eav/Serialize.h"
#include "pbz/PbzPairLongString.h"

#include <vector>

class CTarmexBackup : public CEavObject, public CEavSerializable
{
    DECLARE_RUNTIME_CLASS(CTarmexBackup)
public:
    CTarmexBackup() = default;
    CTarmexBackup(const CTarmexBackup& other) = default;
    CTarmexBackup& operator=(const CTarmexBackup& other) = default;
    ~CTarmexBackup() override = default;

    static const CString& SerialClassName();
    const CString& GetSerialClassName() const override { return SerialClassName(); }
    static CEavSerializable* CreateNewObject();

    // The host's text of that number (a data type's description).
    CString GetDataTypeText(long lID) const;
    // The project types 0 and 2 with their texts from the article administration, in that order.
    CPbzVctPairLongString GetAllProjectTypes() const;

    // Export ------------------------------------------------------------------------------------------
    // The export choices: "<ID>:<detail>" for every detail of every registered data type, in the
    // factory's order. Never cut, so that every choice names its detail whole.
    std::vector<CString> GetAllDataTypes() const;
    void SetExportFilter(std::vector<CString> vctSelection) { m_vctExportFilter = std::move(vctSelection); }
    void ClearExportFilter() { m_vctExportFilter.clear(); }
    const std::vector<CString>& GetExportFilter() const { return m_vctExportFilter; }
    // Writes the backup file of the export selection. The file is written (replacing one that exists)
    // only when every chosen data type was written, whole, under a temporary name renamed over it. Any
    // failure (the rules held by another program past the wait of their read moment, a data type that
    // cannot be written) leaves a file that was there as it was and makes none where there was none;
    // the CEavException names the cause, or each data type that failed. A user's abort passes on.
    void DoExport(const CString& strPath);

    // Import ------------------------------------------------------------------------------------------
    // Reads the whole backup file: forgets the results of the previous analysis (recognised list,
    // faults, every import store), sets the porting mode and lists what the file holds. Faults of
    // single entries are recorded (GetImportFaults); a file that is missing, or no backup document,
    // throws CEavException naming it, and the analysis counts as not made.
    void AnalyseImportFile(const CString& strPath);
    // What the last analysis found, for the user's choice: "<description>" or "<description> : <entry>".
    std::vector<CString> GetRecognizedDataTypes() const { return s_vctRecognizedDataTypes; }
    void ClearRecognizedDataTypes() { s_vctRecognizedDataTypes.clear(); }
    // The faults the last analysis found, each naming the entry and the file; empty for a sound file.
    static const std::vector<CString>& GetImportFaults() { return s_vctImportFaults; }
    // Whether the last analysis read a file whole and found no fault: DoImport may write.
    static bool IsImportable() { return s_bAnalysed && s_vctImportFaults.empty(); }
    // Imports the chosen entries (groups of recognised entries, in ascending order of description)
    // with the overwrite flag. Throws CEavException, writing nothing, when no file was analysed or the
    // analysis found faults. A description no data type has is reported (text 30803) and passed over.
    // Answers false, writing nothing, when another user holds the lock of a chosen data type (the
    // user was told who). Throws CEavException, writing nothing, when the table-number update holds the
    // rules past the wait of CTarmexRulesChangeLock, or has changed their table-number mark since the
    // analysis. An exception of an import rolls every data type back and passes on.
    bool DoImport(std::vector<CString> vctSelection, bool bOverwrite);
    // The logical databases a restore writes, committed as one.
    static std::vector<CString> GetRestoredDatabases();
    // What the last DoImport did with each chosen entry, in the order it wrote them: the entry as the analysis
    // listed it, and what became of its rows (its records, for fabrication data). Empty before a DoImport
    // and after one that wrote nothing.
    struct SEntryOutcome
    {
        CString strEntry;
        CEavRestoreOutcome outcome;
        bool bRecords = false; // the entry holds records of the host master data file, not rows of the rules
    };
    static const std::vector<SEntryOutcome>& GetOutcomes() { return s_vctOutcomes; }
    // Hands one value of the host's import dialog to the fabrication-data backup (CPbzMDFBackupHelper).
    void MDFImportValue(const CString& strValue);

    // Writes or reads the named object: storing writes *pObject under strName; loading sets pObject to
    // the object read under strName, or to null when it cannot be read (CEavSerializeException).
    friend void SerializeNamedObject(CEavSerialize& ser, const CString& strName, CEavSerializable*& pObject);

protected:
    std::vector<CString> GetSubDataTypes(long lID) const;
    // The export body: what DoExport writes. Throws CEavException naming every data type that could
    // not be written, after trying all. Nothing on a loading serializer.
    void SerializeObject(CEavSerialize& ser) override;

private:
    std::vector<CString> m_vctExportFilter;

    static std::vector<CString> s_vctRecognizedDataTypes;
    static std::vector<CString> s_vctImportFaults;
    static std::vector<SEntryOutcome> s_vctOutcomes;
    static bool s_bAnalysed;
    static long s_lAnalysedTableNrRange; // the rules' table-number mark the porting mode was decided by
};

void SerializeNamedObject(CEavSerialize& ser, const CString& strName, CEavSerializable*& pObject);
