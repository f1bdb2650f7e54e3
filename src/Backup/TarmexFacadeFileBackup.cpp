#include "Backup/TarmexFacadeFileBackup.h"

#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "eav/Texts.h"
#include "rulesdb/TarmexDBHandling.h"
#include "workings/facade/PbzFacadeFileCustomer.h"
#include "workings/facade/PbzTCleatFacadeFile.h"

#include <map>
#include <set>

static const wchar_t* const s_pszSource = L".\\TarmexFacadeFileBackup.cpp";

CTarmexOwnedRows<CPbzFacadeFileCustomerData> CTarmexFacadeFileBackup::s_vctImport;

namespace {
const char* const s_pszVectorName = "TARMEXFACADEFILEDATA";
const wchar_t* const s_pszKeyKind = L"T-cleat type";

// One entry per type number, ascending; the texts are this installation's T-cleat types, asked of the
// service the access hub holds now (a service taken earlier may have been released by its clean-up).
CTarmexNamedEntries<long> Entries(CTVector<long>& vctTypes)
{
    SortUniqueIds(vctTypes);
    const CPbzTCleatFacadeFile* pTCleats = CTarmexDBHandling::GetObjectTCleatFacadeFile();
    CTarmexNamedEntries<long> entries;
    for (long lType : vctTypes)
        entries.Add(ToString(lType) + L" : " + pTCleats->GetCurrentTCleatString(lType), lType);
    return entries;
}

// The T-cleat types of the rows of set (opened), as the export offers them.
CTarmexNamedEntries<long> StoredTypes(CPbzFacadeFileCustomerSet& set)
{
    CTVector<long> vctTypes;
    for (bool bRow = set.MoveFirst(); bRow; bRow = set.MoveNext())
        vctTypes.push_back(set.m_data.GetTVTypeNr());
    return Entries(vctTypes);
}

// The T-cleat types of the rows read last, as the restore lists them.
CTarmexNamedEntries<long> ImportedTypes(const CTVector<CPbzFacadeFileCustomerData*>& vctRows)
{
    CTVector<long> vctTypes;
    for (const CPbzFacadeFileCustomerData* pRow : vctRows) {
        if (pRow)
            vctTypes.push_back(pRow->GetTVTypeNr());
    }
    return Entries(vctTypes);
}

// The T-cleat types a selection names, each entry found among entries (NumberOfEntry); a key that is no number
// throws, naming it.
std::set<long> ChosenTypes(const std::vector<CString>& vctSelection, const CTarmexNamedEntries<long>& entries)
{
    std::set<long> setTypes;
    for (const CString& strEntry : vctSelection)
        setTypes.insert(NumberOfEntry(entries, strEntry, s_pszKeyKind));
    return setTypes;
}
} // namespace

const CString& CTarmexFacadeFileBackup::SerialClassName()
{
    static const CString s_strName(L"CTarmexFacadeFileBackup");
    return s_strName;
}

CEavSerializable* CTarmexFacadeFileBackup::CreateNewObject() { return new (std::nothrow) CTarmexFacadeFileBackup(); }

CString CTarmexFacadeFileBackup::GetBackupDescription() { return DbiGetText(GetID()); }

std::vector<CString> CTarmexFacadeFileBackup::GetDetails()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CPbzFacadeFileCustomerSet set;
        set.Open();
        const CTarmexNamedEntries<long> entries = StoredTypes(set);
        set.Close();
        return std::vector<CString>(entries.GetEntries().begin(), entries.GetEntries().end());
    });
}

CTVector<CString> CTarmexFacadeFileBackup::GetImportList()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return ImportedTypes(s_vctImport.Get()).GetEntries(); });
}

void CTarmexFacadeFileBackup::SerializeObject(CEavSerialize& ser)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (ser.IsLoading()) {
            s_vctImport.Serialize(ser, s_pszVectorName);
            return;
        }
        CTarmexOwnedRows<CPbzFacadeFileCustomerData> rows;
        CPbzFacadeFileCustomerSet set;
        set.Open();
        const CTVector<CString>& vctExportList = GetExportList();
        if (IsCompleteSelection(vctExportList)) {
            set.SetSortExpr(L"TVTypeNr, ArticleNr");
            rows.AddAll(set);
        } else {
            // The types in the order of their keys as text ("12" before "5"), as choices are sorted.
            std::map<CString, long> mapKeys;
            for (long lType : ChosenTypes(vctExportList, StoredTypes(set)))
                mapKeys.emplace(ToString(lType), lType);
            for (const auto& [strKey, lType] : mapKeys) {
                set.SetFilterExpr(L"TVTypeNr = ?", CDbiParams{lType});
                set.SetSortExpr(L"ArticleNr");
                rows.AddAll(set);
            }
        }
        set.Close();
        rows.Serialize(ser, s_pszVectorName);
    });
}

void CTarmexFacadeFileBackup::Import(CTVector<CString>& vctSelection, bool bOverwrite)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CTarmexImportLock lock(GetLockName(), GetID());
        if (!lock.IsGranted())
            return;
        const CTarmexNamedEntries<long> entries = ImportedTypes(s_vctImport.Get());
        const std::set<long> setChosen = ChosenTypes(vctSelection, entries);
        ClearOutcomes();
        std::map<long, CEavRestoreOutcome*> mapOutcomes; // by T-cleat type, the entry's
        for (const CString& strEntry : vctSelection)
            mapOutcomes[NumberOfEntry(entries, strEntry, s_pszKeyKind)] = &OutcomeOf(strEntry);

        CPbzFacadeFileCustomerSet set;
        set.Open();
        // A job machines one row of an article and T-cleat type: a file that holds the key twice restores it
        // once.
        std::vector<CPbzFacadeFileCustomerData> vctRows;
        for (const CPbzFacadeFileCustomerData* pRow : s_vctImport) {
            if (pRow && setChosen.count(pRow->GetTVTypeNr()))
                vctRows.push_back(*pRow);
        }
        WriteOncePerKey(set, vctRows, bOverwrite, [&](const CPbzFacadeFileCustomerData& row) { return mapOutcomes[row.GetTVTypeNr()]; });
        set.Close();
        RefreshCaches();
    });
}

void CTarmexFacadeFileBackup::RefreshCaches()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // A cache nobody has made reads the table when it is made.
        if (CPbzFacadeFileCustomer* pCache = CPbzFacadeFileCustomer::GetExisting())
            pCache->LoadData();
    });
}
