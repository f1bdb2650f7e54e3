#pragma once

// CTarmexBackupFactory: the registry of the backup's data types. Owns one object of each registered
// backup class under its backup name, ordered by name (case-sensitive), and answers lookups by name,
// description and ID. The front end knows the data types only through it. Host thread only.

#include "Backup/TarmexBackupClass.h"
#include "afx/String.h"
#include "eav/TVector.h"

#include <map>
#include <memory>

class CTarmexBackupFactory
{
public:
    // The one factory, created on the first call; registers the backups whenever that has not
    // succeeded yet.
    static CTarmexBackupFactory& GetObjectW();

    // Registers every data type of the backup (one line each), then sets the initialised flag. An
    // exception while a backup is made passes on and leaves the flag unset.
    void Init();
    // Registers pBackup under its own GetBackupName(), replacing an object of that name. Init uses it,
    // and tests register data types of their own.
    void Register(std::unique_ptr<CTarmexBackupClass> pBackup);

    // The object registered under exactly that name; null when none is.
    CTarmexBackupClass* GetBackup(const CString& strName) const;
    // The first object, in name order, whose description equals the text; null when none does.
    CTarmexBackupClass* GetBackupByDescr(const CString& strDescription) const;
    // The first object, in name order, of that ID; null when none has it.
    CTarmexBackupClass* GetBackupByID(long lID) const;
    // GetBackupDescription of the object registered under the name; empty when there is none.
    CString GetDescrByName(const CString& strName) const;
    // The registered names, ascending.
    CTVector<CString> GetNames() const;
    // The IDs of the registered objects, in name order.
    CTVector<long> GetIDs() const;
    // GetBackupName of the first object of that ID; empty when none has it.
    CString GetNameByID(long lID) const;
    // Deletes every registered object. The factory stays initialised: it answers empty from now on.
    void Clear();

    virtual ~CTarmexBackupFactory();
    CTarmexBackupFactory(const CTarmexBackupFactory&) = delete;
    CTarmexBackupFactory& operator=(const CTarmexBackupFactory&) = delete;

private:
    CTarmexBackupFactory() = default;

    std::map<CString, std::unique_ptr<CTarmexBackupClass>> m_mapBackups; // by backup name
    bool m_bInitialised = false;
};
