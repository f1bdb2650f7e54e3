#pragma once

// CPbzMDFRestoreRecord: the record a restore keeps of the fabrication data it brings, so that a restore
// killed around its commit is finished or dropped by a later run, never half done without a word.
//
// Before the rules commit, the restore keeps the host master data file's new text, synced, in
// "<file>.restore-pending", headed by the digest of the text it replaces, the id the rules file keeps of
// itself, and a commit mark (CDbiCommitMark): a fresh id committed "begun" into the rules before the restore's
// transaction and turned "committed" inside it, which only that commit makes stand, whatever commits come
// after it. The mark names where the record lies: the file's path (its note), and the place (PlaceOf: the
// machine and the identity of the record's folder), so that a later run counts a record as gone only where it
// sees that very folder. Whatever a later run makes of a record or a mark is the door's
// (PbzInterruptedRuns.h): this class writes a record, reads one back, and removes its own once the file holds
// its text. Host thread only.

#include "afx/AtomicFile.h"
#include "afx/FolderIdentity.h"
#include "afx/String.h"
#include "dbi/DbiCommitMark.h"

#include <filesystem>
#include <string>

class CPbzMDFRestoreRecord
{
public:
    // Writes the record of strText for the master data file source, synced under its name, and turns the mark
    // pBegun began "committed" inside the restore's transaction on its database (without one, a fresh mark is
    // written committed, as an earlier version did); once the record stands, pBegun keeps the mark for whoever
    // settles the record. Answers the record's path. Throws CEavException naming the file when the record
    // cannot be written (the restore then commits nothing).
    // REQUIRES: a transaction is open on strMarkDatabase (pBegun's database), and the restore's lock is held.
    static std::filesystem::path Write(const std::filesystem::path& source, const std::string& strText,
                                       const CString& strMarkDatabase, CDbiCommitMark::CBegun* pBegun);
    // Removes the record of this run's restore once the master data file holds its text, and then its mark.
    // Never throws.
    static void Remove(const std::filesystem::path& record) noexcept;

    // What a record holds.
    struct SRecord
    {
        std::string strRun;   // the run mark of the restore that wrote it (whether it still runs)
        unsigned long long nReplaced = 0; // the digest of the text the restore replaces
        unsigned long long nBrought = 0;  // the digest of the text it brings
        std::string strRulesId;           // the id of the rules file that holds the commit's mark; empty in a
                                          // record of an earlier version
        bool bBegunFirst = false;         // the mark stood "begun" before the restore's transaction
        std::string strCommitId;
        std::filesystem::path pathMarked; // the rules file that holds the commit's mark
        std::string strText;              // the new text of the master data file
    };
    // What a read of a record found.
    enum class ERead
    {
        eRead,       // a whole record
        eNone,       // no record: nothing under its name, or no file can stand there (a folder on its way that
                     // is a file, a loop of links, a name too long)
        eRefused,    // not taken: no regular file of a user who may write the master data file, or beyond the
                     // bound (strWhy says which, in words after "it ")
        eCannotLook, // it cannot be looked at (strWhy: "cannot be read (<cause>)")
        eNotWhole,   // a file that is no whole record
    };
    // Reads the record at record, of the master data file source: only a regular file of a user who may write
    // source, opened without following a link or waiting for a writer (a FIFO), and no larger than the bound.
    static ERead Read(const std::filesystem::path& record, const std::filesystem::path& source, SRecord& read, std::string& strWhy);
    // Whether a look at a record's name that failed with iErr tells that no record stands there (see eNone).
    static bool IsNoRecordThere(int iErr);

    // The note a restore's mark keeps of the master data file source: where its record lies.
    static std::string MarkNoteOf(const std::filesystem::path& source);
    // The place a restore's mark keeps of the record of the master data file source: this machine (its machine
    // id) and the identity of the folder the record lies in, as this run sees it; empty where either cannot be
    // had (a machine without a machine id), so that no run takes the record for gone by its place.
    static std::string PlaceOf(const std::filesystem::path& source);
    // A place as PlaceOf writes it.
    struct SPlace
    {
        std::string strMachine;
        SFolderIdentity folder;
    };
    // Reads strPlace as PlaceOf writes it; false for a text of another form.
    static bool ParsePlace(const std::string& strPlace, SPlace& place);

    // Where the record of the master data file source lies.
    static std::filesystem::path PathOf(const std::filesystem::path& source);
    // Tells on stderr that the host master data file source, rewritten by this user, could not keep what lost
    // names (CAtomicFile::KeepTargetAccess's words: its owner, its group, its ACL or its mode), and the commands
    // that give it back; nothing when nothing was lost.
    static void TellAccessLost(const std::filesystem::path& source, const CAtomicFile::SAccessLost& lost);
    // The lock a restore holds from before it writes its record until its master data file is in place, in
    // the lock folder of the rules it writes ("locks" beside them): while another process holds it, a record
    // naming those rules may belong to a restore that still runs.
    static const wchar_t* GetRestoreLockName() { return L"Tarmex_RulesChange"; }
};
