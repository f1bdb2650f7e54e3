/*
 * Bundles one member backup per work type and passes storing, loading and importing on to these
 * members, which do the actual table work. The constructor fills a map from backup name to member,
 * and the other methods walk that map or search it by description. Loading leaves the rows in the
 * members' class-wide stores and notes which members were found; Import later has the chosen
 * members write those rows, so a file must be read first. Storing and importing both run with the
 * database switch on the user's rules.
 */
#include "Backup/TarmexDoorFittingBackup.h"

#include "Backup/DoorFittingWorktype.h"
#include "Backup/TarmexBackup.h"
#include "Backup/TarmexBackupHelper.h"
#include "afx/QuotedText.h"
#include "eav/CatchChain.h"
#include "eav/EavTracer.h"
#include "eav/Texts.h"
#include "rulesdb/PbzDataBase.h"

#include <set>
#include <string>

static const wchar_t* const s_pszSource = L".\\TarmexDoorFittingBackup.cpp";

// Class-wide like the members' stores, so the object that lists or imports the work types need not
// be the one that read the file.
CTVector<CString> CTarmexDoorFittingBackup::s_vctRecognizedWorkTypes;

namespace {

void Trace(const CString& strText, long lLine) { CEavTracer::GetObjectW().Trace(strText, s_pszSource, lLine); }

// The members read and write the user's rules while it lives; then the switch names again what it
// named before.
class CUserDataBaseScope
{
public:
    // The name in force is compared before the body switches; the other way round, the destructor
    // would always find the user's database noted.
    CUserDataBaseScope() : m_bWasUser(CPbzDataBase::GetObjectW()->GetPbzDataBase() == CPbzDataBase::GetUserDataBaseName())
    {
        CPbzDataBase::GetObjectW()->SetPbzUserDataBase();
    }
    // Runs on an exception too, so a failed export or import does not leave the switch changed.
    // Only two states are told apart: whatever was not the user's database goes back to the
    // Velmora one.
    ~CUserDataBaseScope()
    {
        if (m_bWasUser)
            CPbzDataBase::GetObjectW()->SetPbzUserDataBase();
        else
            CPbzDataBase::GetObjectW()->SetPbzVelmoraDataBase();
    }
    // A copy would switch the database back a second time, at the end of its own life.
    CUserDataBaseScope(const CUserDataBaseScope&) = delete;
    CUserDataBaseScope& operator=(const CUserDataBaseScope&) = delete;

private:
    bool m_bWasUser;
};

// Members are held as CEavBackupClass, while the file needs their CEavSerializable side. The cast
// is checked at run time, and a member without that side throws with its backup name. The result
// refers to the same object, which the map still owns.
CEavSerializable& SerializableOf(CEavBackupClass& member)
{
    auto* pSerializable = dynamic_cast<CEavSerializable*>(&member);
    if (!pSerializable) {
        throw CEavException(CEavException::FormatText(L"The door-fitting member %s cannot go into a backup file",
                                                      member.GetBackupName()));
    }
    return *pSerializable;
}

CString NoMember(const CString& strEntry)
{
    return CEavException::FormatText(L"%s names no work type of the door-fitting data", QuotedText(strEntry));
}

} // namespace

CTarmexDoorFittingBackup::CTarmexDoorFittingBackup() { Init(); }

CTarmexDoorFittingBackup::~CTarmexDoorFittingBackup() { Clear(); }

const CString& CTarmexDoorFittingBackup::SerialClassName()
{
    static const CString s_strName(L"CTarmexDoorFittingBackup");
    return s_strName;
}

CEavSerializable* CTarmexDoorFittingBackup::CreateNewObject() { return new (std::nothrow) CTarmexDoorFittingBackup(); }

CString CTarmexDoorFittingBackup::GetBackupDescription() { return DbiGetText(GetID()); }

// The backup name becomes the map key, so it must be unique among the work types: a later member
// with the same name would replace the earlier one.
void CTarmexDoorFittingBackup::Init()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        for (const STarmexDoorFittingWorkType& workType : TarmexDoorFittingWorkTypes()) {
            std::unique_ptr<CEavBackupClass> pMember = workType.pfnCreate();
            // Taken before the move, since pMember is null afterwards.
            const CString strName = pMember->GetBackupName();
            m_mapBackups[strName] = std::move(pMember);
        }
    });
}

void CTarmexDoorFittingBackup::Clear() { m_mapBackups.clear(); }

std::vector<CString> CTarmexDoorFittingBackup::GetDetails()
{
    std::vector<CString> vctDetails;
    for (const auto& [strName, pMember] : m_mapBackups)
        vctDetails.push_back(pMember->GetBackupDescription());
    return vctDetails;
}

CEavBackupClass* CTarmexDoorFittingBackup::GetBackupByDescr(const CString& strDescription) const
{
    for (const auto& [strName, pMember] : m_mapBackups) {
        if (pMember->GetBackupDescription() == strDescription)
            return pMember.get();
    }
    return nullptr;
}

void CTarmexDoorFittingBackup::GetNames(CTVector<CString>& vctNames) const
{
    vctNames.clear();
    for (const auto& [strName, pMember] : m_mapBackups)
        vctNames.push_back(strName);
}

void CTarmexDoorFittingBackup::CleanImportList()
{
    s_vctRecognizedWorkTypes.clear();
    // The members' stores are class-wide: emptying them through these members empties them for all.
    for (const auto& [strName, pMember] : m_mapBackups)
        pMember->CleanImportList();
}

void CTarmexDoorFittingBackup::SerializeObject(CEavSerialize& ser)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (ser.IsStoring()) {
            const CUserDataBaseScope userRules;
            auto write = [&](CEavBackupClass& member) {
                CEavSerializable* pObject = &SerializableOf(member);
                SerializeNamedObject(ser, member.GetBackupName(), pObject);
            };
            const CTVector<CString>& vctExportList = GetExportList();
            if (IsCompleteSelection(vctExportList)) {
                for (const auto& [strName, pMember] : m_mapBackups)
                    write(*pMember);
                return;
            }
            for (const CString& strEntry : vctExportList) {
                // Entries are resolved one at a time, so an unknown one throws after the members
                // named before it have been written.
                CEavBackupClass* pMember = GetBackupByDescr(strEntry);
                if (!pMember)
                    throw CEavException(NoMember(strEntry));
                write(*pMember);
            }
            return;
        }

        // Nothing of an earlier file may be imported with this one, also for members this file lacks.
        CleanImportList();
        std::set<std::string> setMembers;
        for (const auto& [strName, pMember] : m_mapBackups) {
            const std::string strEntry = strName.ToUtf8();
            // Noted before the member is looked up or read, so that one that fails to read is not
            // reported again below as an unknown entry.
            setMembers.insert(strEntry);
            Trace(L"Look for WorkType : " + strName, __LINE__);
            if (!ser.HasEntry(strEntry))
                continue;
            const CString& strClass = SerializableOf(*pMember).GetSerialClassName();
            // Caught per member, so one unreadable entry does not keep the rest from loading.
            // Other kinds of exception leave the loop.
            try {
                // The object read leaves its rows in its class's store; it is needed no longer.
                ser.ReadObjectChecked(
                    strEntry, [&](const CEavSerializable& object) { return object.GetSerialClassName() == strClass; },
                    strClass.ToUtf8().c_str());
            } catch (CEavSerializeException& e) {
                ser.NotePassedOver(e.GetText());
                continue;
            }
            Trace(L"Found WorkType : " + strName, __LINE__);
            // Reached only after a successful read, so the import list does not offer members that
            // were absent or failed.
            s_vctRecognizedWorkTypes.push_back(pMember->GetBackupDescription());
        }
        // Second pass, from the file's side: if the file holds "TARMEXWORKTYPE1" and an entry "X",
        // the first is in setMembers and is skipped, while "X" is noted as passed over.
        for (const std::string& strEntry : ser.GetEntryNames()) {
            if (!setMembers.count(strEntry))
                ser.NotePassedOver(ser.DescribeEntry(strEntry) + L": no work type of the door-fitting data reads it");
        }
    });
}

void CTarmexDoorFittingBackup::Import(CTVector<CString>& vctEntries, bool bOverwrite)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CTarmexImportLock lock(GetLockName(), GetID());
        if (!lock.IsGranted())
            return;
        // Made after the lock, hence destroyed before it: the switch is back on its former
        // database before the lock object goes.
        const CUserDataBaseScope userRules;
        // Comes after the lock check, so a refused import leaves the earlier outcomes in place.
        ClearOutcomes();
        for (const CString& strEntry : vctEntries) {
            // The inner chain adds the entry's name to the error; the exception then ends the
            // loop, and later entries are not tried.
            EavCatchChain(s_pszSource, __LINE__, [&] { return CEavException::FormatText(L"error importing backup %s", QuotedText(strEntry)); },
                          [&] {
                              CEavBackupClass* pMember = GetBackupByDescr(strEntry);
                              if (!pMember)
                                  throw CEavException(NoMember(strEntry));
                              // The choice was made by work type, so the member gets an empty
                              // selection of its own.
                              CTVector<CString> vctNone;
                              pMember->Import(vctNone, bOverwrite);
                              // A member may report several parts; all are added up under the one
                              // entry the user chose, so two parts of a work type end in a single
                              // outcome.
                              for (const auto& [strPart, outcome] : pMember->GetOutcomes())
                                  OutcomeOf(strEntry).Add(outcome);
                          });
        }
    });
}
