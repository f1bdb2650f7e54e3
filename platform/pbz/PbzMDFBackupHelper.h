#pragma once

// CPbzMDFBackupHelper: the machining base library's backup of the host's fabrication data (the
// "fabricationData" records of the host master data file, CPbzMDFFabricationData::GetSourceFile).
// A backup holds the records of the chosen project types; a restore puts them back into that file by
// number: a record the file has is replaced (overwrite) or kept, any other is added.
//
// Choices and entries name a project type: "<type> : <text>" (the text from the article
// administration); the part before the first ':' is the type's number.
//
// In the file: vector "PBZMDFDATA" of CPbzMDFBackupData records.
//
// An import writes the changed master data under a temporary name beside the file and leaves it
// pending: CommitImport renames it over the file (the restore calls it once its databases have
// committed), AbandonImport removes it. While it is pending, CPbzMDFFabricationData::InitFabricationData
// reads it. Host thread only.
//
// A restore killed between the databases' commit and that rename would leave the rules restored and the
// fabrication data old: before the commit, JournalImport keeps the new text in a record that the next run
// finishes or drops (CPbzMDFRestoreRecord).

#include "afx/AtomicFile.h"
#include "afx/String.h"
#include "dbi/DbiCommitMark.h"
#include "eav/EavRestoreOutcome.h"
#include "eav/TVector.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CEavSerialize;
class CPbzMDFBackupData;

class CPbzMDFBackupHelper
{
public:
    static CPbzMDFBackupHelper& GetObjectW();

    // The export choices: one for each project type the host master data file holds records of, ascending,
    // named as GetImportList names it; none where no host master data file is loaded, since a choice without
    // records would write an empty entry. A record that names no whole project type throws, naming it.
    void GetDetails(std::vector<CString>& vctDetails) const;
    // The import entries of the records read last: "<type> : <text>" for each project type they have,
    // ascending.
    void GetImportList(CTVector<CString>& vctEntries) const;

    // Writes the records of the chosen project types ("$COMPLETE$" first: every record), in the order
    // of the master data file. Without host master data there are no records: a count of 0.
    // Throws CEavException naming the file when it cannot be read.
    void Storing(const CTVector<CString>& vctExportList, CEavSerialize& ser);
    // Reads the records, replacing the ones read before.
    void Loading(CEavSerialize& ser);
    // Forgets the records read last.
    void CleanImportList();

    // Puts the records read last of the chosen project types (vctEntries: choices as GetImportList
    // words them) into the master data file, pending until CommitImport. With nothing chosen nothing
    // is written. Throws CEavException, leaving everything as it was, when records are chosen and no
    // host master data are loaded, for a choice that names no project type, and for a record that is
    // no fabrication-data record of its number and project type.
    // Throws the refusal of fabrication data chosen while no host master data are loaded, naming the way out.
    [[noreturn]] static void RefuseWithoutSource();
    // pOutcomes, when given, gets per entry what became of its records (added, found equal, replaced or kept).
    void Import(const CTVector<CString>& vctEntries, bool bOverwrite, std::map<CString, CEavRestoreOutcome>* pOutcomes = nullptr);
    // Renames the pending file over the master data file; nothing when none is pending. Throws
    // CEavException when that fails (the file keeps its old content, the pending file is gone).
    void CommitImport();
    // Removes the pending file; never throws. A journal of the import stays when its commit may have been
    // made (the next run decides), and goes when it was not.
    void AbandonImport() noexcept;
    // Keeps the pending import in the record beside the master data file, tied to the restore's commit by
    // the mark pBegun began, turned committed in strMarkDatabase inside the transaction open on it
    // (CPbzMDFRestoreRecord::Write).
    // Nothing when none is pending. Throws CEavException naming the record when it cannot be written; the
    // restore then commits nothing. REQUIRES: the restore's transaction is open on strMarkDatabase, and the
    // restore's lock is held.
    void JournalImport(const CString& strMarkDatabase, CDbiCommitMark::CBegun* pBegun);
    // The master data file the last CommitImport rewrote; empty when it rewrote none. TakeRewrittenFile
    // answers it and forgets it.
    std::filesystem::path TakeRewrittenFile() { return std::exchange(m_pathRewritten, std::filesystem::path()); }
    // The pending file of the last import; empty when none is pending.
    std::filesystem::path GetPendingFile() const;

    // A value the host hands over from its import dialog. The fabrication data take none: it is
    // traced and passed over.
    void ImportValue(const CString& strValue);

    ~CPbzMDFBackupHelper();
    CPbzMDFBackupHelper(const CPbzMDFBackupHelper&) = delete;
    CPbzMDFBackupHelper& operator=(const CPbzMDFBackupHelper&) = delete;

private:
    // "<type> : <text>", or where the host master data name no such type, what the entry holds.
    static CString NamedEntry(long lType, long lRecords);
    CPbzMDFBackupHelper();

    CTVector<CPbzMDFBackupData*> m_vctImport;  // the records read last (owned; null: unreadable)
    std::unique_ptr<CAtomicFile> m_pPending;   // the master data an import wrote, not yet in place
    std::string m_strPendingText;              // its text
    CAtomicFile::SAccessLost m_accessLost;     // what of the file's owner, group, ACL and mode its rewrite cannot keep
    std::filesystem::path m_pathJournal;       // the record of the pending import, empty when none was written
    std::filesystem::path m_pathRewritten;     // the master data file the last CommitImport rewrote
};
