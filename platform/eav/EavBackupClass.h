#pragma once

// CEavBackupClass: the framework's interface of a data type that goes into a backup file. The backup
// front end drives it: before a write it sets the export list (the details the user chose, or the
// single entry "$COMPLETE$"), which the class's storing SerializeObject reads; after a file was read it
// asks for the import list (what the user can choose among) and imports the chosen entries.
// What a read finds lives in class-wide stores of the concrete class, not in the object: the object
// the reader creates is deleted right after, and the registered object imports.

#include "afx/String.h"
#include "eav/EavRestoreOutcome.h"
#include "eav/TVector.h"

#include <map>

class CEavBackupClass
{
public:
    CEavBackupClass() = default;
    CEavBackupClass(const CEavBackupClass&) = default;
    CEavBackupClass& operator=(const CEavBackupClass&) = default;
    virtual ~CEavBackupClass() = default;

    // The entries of what the class read from a file last, one per item the user can choose; empty
    // when the data type offers no choice on import.
    virtual CTVector<CString> GetImportList() { return CTVector<CString>(); }
    // Forgets what the class read from a file last (its class-wide import store).
    virtual void CleanImportList() {}
    // Writes what the last read found into the database, as far as vctEntries selects it; bOverwrite:
    // rows that exist already are replaced, otherwise kept.
    virtual void Import(CTVector<CString>& vctEntries, bool bOverwrite) = 0;
    // The data type's description, as the user sees it.
    virtual CString GetBackupDescription() = 0;
    // The fixed name the object is written under.
    virtual CString GetBackupName() = 0;

    // The details the next storing SerializeObject writes.
    void SetExportList(const CTVector<CString>& vctExportList) { m_vctExportList = vctExportList; }
    const CTVector<CString>& GetExportList() const { return m_vctExportList; }

    // What the last Import did with the rows of each entry of vctEntries (the key "" for a data type imported
    // whole, or one that took no entries), for the restore's lines. Import starts it anew.
    const std::map<CString, CEavRestoreOutcome>& GetOutcomes() const { return m_mapOutcomes; }

protected:
    // The outcome of the entry strEntry of the running Import.
    CEavRestoreOutcome& OutcomeOf(const CString& strEntry = CString()) { return m_mapOutcomes[strEntry]; }
    void ClearOutcomes() { m_mapOutcomes.clear(); }

private:
    CTVector<CString> m_vctExportList;
    std::map<CString, CEavRestoreOutcome> m_mapOutcomes;
};
