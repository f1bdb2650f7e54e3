#pragma once

// CTarmexDoorFittingBackup: the door-fitting rules in a backup (data type 30432): the user's copy of
// the work-type rule tables in "PBZUser2". It does no table work itself: it is the container of one
// member backup per work type (TarmexDoorFittingWorkTypes), which it makes and owns, offers one by one
// as export choices (by description), writes into the backup file under their backup names, finds in a
// file, and lets import their rows under one named lock.
//
// Members are kept and walked in the order of their backup names (plain character comparison:
// "TARMEXWORKTYPE1", "TARMEXWORKTYPE10", "TARMEXWORKTYPE100", "TARMEXWORKTYPE11", ...).
//
// The database switch (CPbzDataBase) names "PBZUser2" while members are written or imported; whatever
// it named before is named again afterwards.

#include "Backup/TarmexBackupClass.h"

#include <map>
#include <memory>

class CTarmexDoorFittingBackup : public CTarmexBackupClass
{
    DECLARE_RUNTIME_CLASS(CTarmexDoorFittingBackup)
public:
    // Makes every member of the list.
    CTarmexDoorFittingBackup();
    ~CTarmexDoorFittingBackup() override;
    CTarmexDoorFittingBackup(const CTarmexDoorFittingBackup&) = delete;
    CTarmexDoorFittingBackup& operator=(const CTarmexDoorFittingBackup&) = delete;

    static const CString& SerialClassName();
    const CString& GetSerialClassName() const override { return SerialClassName(); }
    static CEavSerializable* CreateNewObject();

    // The members' descriptions, in member order (empty or repeated ones included).
    std::vector<CString> GetDetails() override;
    long GetID() override { return 30432; }
    CString GetBackupDescription() override;
    CString GetBackupName() override { return L"TARMEXDOORFITTING"; }
    bool ListsEntries() const override { return true; }
    CString GetLockName() override { return L"Drevo_TarmexDoorFitting"; }
    // The descriptions of the members found in the file read last, in member order.
    CTVector<CString> GetImportList() override { return s_vctRecognizedWorkTypes; }
    // Forgets the members found and every member's rows read last.
    void CleanImportList() override;

    // Lets the members named by vctEntries (their descriptions, in that order) write the rows they read
    // last into "PBZUser2", under the door-fitting lock (refused: nothing, no exception); bOverwrite goes
    // to each. An entry that names no member, and a member whose import fails, throw CEavException
    // ("error importing backup <entry>"): the restore rolls everything back.
    void Import(CTVector<CString>& vctEntries, bool bOverwrite) override;

    // Storing: the members of the export list ("$COMPLETE$": every member in member order; else the
    // members named, in list order), each under its backup name; an entry that names no member throws.
    // Loading: empties every member's rows, then reads each member the file holds; a member that cannot
    // be read and an entry that is no member are noted as faults (CEavSerialize::NotePassedOver).
    void SerializeObject(CEavSerialize& ser) override;

    // The member with that description (the first in member order); null when none has it.
    CEavBackupClass* GetBackupByDescr(const CString& strDescription) const;
    // The members' backup names, in member order.
    void GetNames(CTVector<CString>& vctNames) const;

private:
    void Init();
    void Clear();

    std::map<CString, std::unique_ptr<CEavBackupClass>> m_mapBackups; // by backup name

    static CTVector<CString> s_vctRecognizedWorkTypes; // descriptions of the members of the file read last
};
