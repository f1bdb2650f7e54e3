/*
 * Keeps the registry of data types a backup can hold and finds one by name, description or ID.
 * GetObjectW fills the map through Init and Register before it hands the factory out, so callers
 * need not call Init themselves. The map owns the objects; lookups lend raw pointers, which dangle
 * after Clear or after a Register under the same name. Only the lookup by name uses the map's key;
 * those by description and ID ask the objects in turn.
 */
#include "Backup/TarmexBackupFactory.h"

#include "Backup/TarmexDoorFittingBackup.h"
#include "Backup/TarmexFilterBackup.h"
#include "Backup/TarmexMDFBackup.h"
#include "Backup/TarmexMacroNumbersBackup.h"
#include "Backup/TarmexSettingsBackup.h"
#include "Backup/TarmexWorkgroupBackup.h"
#include "eav/CatchChain.h"

static const wchar_t* const s_pszSource = L".\\TarmexBackupFactory.cpp";

CTarmexBackupFactory& CTarmexBackupFactory::GetObjectW()
{
    static CTarmexBackupFactory s_factory;
    // Tested on every call, not just the first, so that a registration that threw is tried again
    // by the next caller.
    if (!s_factory.m_bInitialised)
        s_factory.Init();
    return s_factory;
}

CTarmexBackupFactory::~CTarmexBackupFactory() { Clear(); }

void CTarmexBackupFactory::Init()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // The data types of the backup, one line each.
        Register(std::make_unique<CTarmexFilterBackup>());
        Register(std::make_unique<CTarmexSettingsBackup>());
        Register(std::make_unique<CTarmexWorkgroupBackup>());
        Register(std::make_unique<CTarmexDoorFittingBackup>());
        Register(std::make_unique<CTarmexMacroNumbersBackup>());
        Register(std::make_unique<CTarmexMDFBackup>());
        // Set last: a throw above leaves it false, and the rerun makes no second entry of a data
        // type already registered, since Register replaces by name.
        m_bInitialised = true;
    });
}

void CTarmexBackupFactory::Register(std::unique_ptr<CTarmexBackupClass> pBackup)
{
    if (!pBackup)
        return;
    const CString strName = pBackup->GetBackupName();
    m_mapBackups[strName] = std::move(pBackup);
}

CTarmexBackupClass* CTarmexBackupFactory::GetBackup(const CString& strName) const
{
    auto it = m_mapBackups.find(strName);
    return it == m_mapBackups.end() ? nullptr : it->second.get();
}

CTarmexBackupClass* CTarmexBackupFactory::GetBackupByDescr(const CString& strDescription) const
{
    for (const auto& [strName, pBackup] : m_mapBackups) {
        // The text is asked of the object for each comparison and must match exactly, case and
        // blanks included.
        if (pBackup->GetBackupDescription() == strDescription)
            return pBackup.get();
    }
    return nullptr;
}

CTarmexBackupClass* CTarmexBackupFactory::GetBackupByID(long lID) const
{
    for (const auto& [strName, pBackup] : m_mapBackups) {
        if (pBackup->GetID() == lID)
            return pBackup.get();
    }
    return nullptr;
}

CString CTarmexBackupFactory::GetDescrByName(const CString& strName) const
{
    CTarmexBackupClass* pBackup = GetBackup(strName);
    return pBackup ? pBackup->GetBackupDescription() : CString();
}

CTVector<CString> CTarmexBackupFactory::GetNames() const
{
    CTVector<CString> vctNames;
    for (const auto& [strName, pBackup] : m_mapBackups)
        vctNames.push_back(strName);
    return vctNames;
}

CTVector<long> CTarmexBackupFactory::GetIDs() const
{
    CTVector<long> vctIDs;
    // An ID shared by two objects is listed twice; positions match those of GetNames.
    for (const auto& [strName, pBackup] : m_mapBackups)
        vctIDs.push_back(pBackup->GetID());
    return vctIDs;
}

CString CTarmexBackupFactory::GetNameByID(long lID) const
{
    CTarmexBackupClass* pBackup = GetBackupByID(lID);
    return pBackup ? pBackup->GetBackupName() : CString();
}

void CTarmexBackupFactory::Clear() { m_mapBackups.clear(); }
