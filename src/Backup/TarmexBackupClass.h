#pragma once

// CTarmexBackupClass: the base of the backup's own data types (settings, filters, workgroups, door
// fittings, macro numbers, facade file, fabrication data, and the customization rows). It joins the
// framework's object, backup-class and serialisable bases and adds the export details and the ID, which
// is also the text number of the description. Abstract.
//
// A concrete class fills GetDetails, GetID, Import, GetBackupDescription (DbiGetText(GetID())),
// GetBackupName, SerializeObject and GetSerialClassName, and keeps what a read finds class-wide (the
// object the reader creates is deleted right after; the factory's object imports); its CleanImportList
// empties that store, so that every file analysis starts from nothing. Its Import follows
// one shape: check out GetLockName() with CPbzLockServer::CheckOutWithMessage, return at once when it
// is refused, do the work, check the lock in again on every path (TarmexBackupHelper's
// CTarmexImportLock does all three).

#include "afx/String.h"
#include "dbi/DbiCommitMark.h"
#include "eav/EavBackupClass.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

#include <filesystem>
#include <utility>
#include <vector>

class CTarmexBackupClass : public CEavObject, public CEavBackupClass, public CEavSerializable
{
public:
    CTarmexBackupClass() = default;
    ~CTarmexBackupClass() override = default;

    // The details a user can choose from for export, each becoming an export choice after the ID and
    // a colon ("$COMPLETE$" alone for a data type that is exported whole).
    virtual std::vector<CString> GetDetails() = 0;
    // The data type's ID, the text number of its description.
    virtual long GetID() = 0;
    // Whether a restore lists the data type by its entries (a filter, a group, a project type) rather than by its
    // description alone: a file whose object of it holds no entry then offers nothing of it. False by default.
    virtual bool ListsEntries() const { return false; }
    // The named database lock its import takes; empty for a data type that imports nothing.
    virtual CString GetLockName() { return CString(); }
    // Whether the data type's import writes the records of the host master data file, not rows of the rules:
    // its restore keeps a record of what follows the databases' commit (JournalCompletion, CompleteImport),
    // and tells what it did with records. False by default.
    virtual bool KeepsRecord() const { return false; }
    // Reloads what other parts of the system cache of the data the import writes (a settings service,
    // a facade-file cache), and gives up what the import prepared outside the databases. The restore
    // calls it after a rollback, so that no cache keeps rows that are no longer in the database.
    // Nothing by default.
    virtual void RefreshCaches() {}
    // Records what the import prepared outside the databases where a later run finds it, before the
    // databases commit, tied to that commit by the mark pBegun began (null: none), which it turns committed
    // in strMarkDatabase inside the restore's open transaction (CDbiCommitMark), so that a run killed between the commit and CompleteImport is
    // finished or told by the next, and one killed before the commit is dropped. Throws CEavException when
    // that cannot be recorded: nothing is then committed. Nothing by default.
    virtual void JournalCompletion(const CString& strMarkDatabase, CDbiCommitMark::CBegun* pBegun)
    {
        static_cast<void>(strMarkDatabase);
        static_cast<void>(pBegun);
    }
    // Puts in place what the import prepared outside the databases (a file written under a temporary
    // name). The restore calls it once every database has committed. Nothing by default.
    virtual void CompleteImport() {}
};
