#pragma once

// CPbzMDFRestoreRecord: the record a restore keeps of the fabrication data it brings, so that a restore
// killed around its commit is finished or dropped by a later run, never half done without a word.
//
// Before the rules commit, the restore keeps the host master data file's new text, synced, in
// "<file>.restore-pending", headed by the digest of the text it replaces, the id the rules file keeps of
// itself, and a commit mark (CDbiCommitMark): a fresh id committed "begun" into the rules before the restore's
// transaction and turned "committed" inside it, which only that commit makes stand, whatever commits come
// after it. A rules file at the recorded path with the recorded id but no such mark at all is a copy made
// before the restore (a copied rules folder, a cloned machine): the record is left and named. The next run that
// loads the file (Finish), and every change of the rules before it writes (FinishOf, which finds the files by
// their marks), puts the text in place when the rules hold the mark, drops the record when they do not, and
// tells what it did on stderr. Every judgement is PbzRestoreJudgement.h's: whether the record's restore may
// still run by the restore lock beside the rules file the record names alone (held there by a process of
// this or another machine or container sharing those rules, or kept by no lock on a file system without
// them), never by a process number nor by the lock of the rules this run uses; whether the rules file at the
// recorded path is the one the restore wrote into by its id, never by its path. A record it
// cannot judge, one that is no regular file of this user or root, and one larger than any master data file
// are left and named, never read into the file or removed; a master data file changed since is told as half
// done, with the way to finish. Host thread only.

#include "afx/AtomicFile.h"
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
    // Finishes, drops or tells a restore cut off after Write beside the master data file source. Never throws.
    static void Finish(const std::filesystem::path& source) noexcept;
    // The same for every master data file that a mark in strMarkDatabase names, for a change of the rules that
    // knows no master data file: run before it writes, so that its commit never hides a committed restore
    // that is not finished; then RemoveMarksWithoutRecord. Never throws.
    static void FinishOf(const CString& strMarkDatabase) noexcept;
    // Removes a record whose text the master data file holds now, and then its mark. Never throws.
    static void Remove(const std::filesystem::path& record) noexcept;
    // Removes the marks in strMarkDatabase that no record holds any more and whose restore has ended: a mark
    // whose record was settled (a kill between the record's removal and the mark's, a removal the rules
    // refused), and a mark begun by a restore cut off before it wrote its record. A record counts as gone where
    // its name holds nothing, and where no file can stand under it (a folder on its way that is a file, a loop
    // of links, a name too long); a record that cannot be looked at keeps its mark. Each mark removed is told
    // by the master data file it was for. Rules that cannot be read are left to the command's own read, which
    // names why. Never throws.
    static void RemoveMarksWithoutRecord(const CString& strMarkDatabase) noexcept;
    // The note a restore's mark keeps of the master data file source: where its record lies.
    static std::string MarkNoteOf(const std::filesystem::path& source);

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
