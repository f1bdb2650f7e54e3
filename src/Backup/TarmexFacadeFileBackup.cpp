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
CTVector<CString> Entries(CTVector<long>& vctTypes)
{
    SortUniqueIds(vctTypes);
    const CPbzTCleatFacadeFile* pTCleats = CTarmexDBHandling::GetObjectTCleatFacadeFile();
    CTVector<CString> vctEntries;
    for (long lType : vctTypes)
        vctEntries.push_back(ToString(lType) + L" : " + pTCleats->GetCurrentTCleatString(lType));
    return vctEntries;
}

// The T-cleat types a selection names; a key that is no number throws, naming it.
std::set<long> ChosenTypes(const std::vector<CString>& vctSelection)
{
    CTVector<CString> vctKeys;
    GetSelectionGroups(vctKeys, vctSelection);
    std::set<long> setTypes;
    for (const CString& strKey : vctKeys)
        setTypes.insert(SelectionKeyToNumber(strKey, s_pszKeyKind));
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
        CTVector<long> vctTypes;
        CPbzFacadeFileCustomerSet set;
        set.Open();
        for (bool bRow = set.MoveFirst(); bRow; bRow = set.MoveNext())
            vctTypes.push_back(set.m_data.GetTVTypeNr());
        set.Close();
        const CTVector<CString> vctEntries = Entries(vctTypes);
        return std::vector<CString>(vctEntries.begin(), vctEntries.end());
    });
}

CTVector<CString> CTarmexFacadeFileBackup::GetImportList()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTVector<long> vctTypes;
        for (const CPbzFacadeFileCustomerData* pRow : s_vctImport) {
            if (pRow)
                vctTypes.push_back(pRow->GetTVTypeNr());
        }
        return Entries(vctTypes);
    });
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
            CTVector<CString> vctKeys;
            GetSelectionGroups(vctKeys, vctExportList);
            for (const CString& strKey : vctKeys) {
                set.SetFilterExpr(L"TVTypeNr = ?", CDbiParams{SelectionKeyToNumber(strKey, s_pszKeyKind)});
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
        const std::set<long> setChosen = ChosenTypes(vctSelection);
        ClearOutcomes();
        std::map<long, CEavRestoreOutcome*> mapOutcomes; // by T-cleat type, the entry's
        for (const CString& strEntry : vctSelection)
            mapOutcomes[SelectionKeyToNumber(SelectionGroupOf(strEntry), s_pszKeyKind)] = &OutcomeOf(strEntry);

        CPbzFacadeFileCustomerSet set;
        set.Open();
        // A job machines one row of an article and T-cleat type: a file that holds the key twice restores it
        // once.
        for (const CPbzFacadeFileCustomerData* pRow : s_vctImport) {
            if (pRow && setChosen.count(pRow->GetTVTypeNr()))
                WriteOncePerKey(set, *pRow, bOverwrite, mapOutcomes[pRow->GetTVTypeNr()]);
        }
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
