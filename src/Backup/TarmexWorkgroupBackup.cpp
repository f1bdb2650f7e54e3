#include "Backup/TarmexWorkgroupBackup.h"

#include "Backup/Customization/TarmexPortingOption.h"
#include "dbi/DbiRewrite.h"
#include "eav/CatchChain.h"
#include "eav/EavTracer.h"
#include "eav/Texts.h"
#include "rulesdb/PbzWorkgroups.h"
#include "rulesdb/PbzWorkgroupsSet.h"

#include <map>
#include <set>

static const wchar_t* const s_pszSource = L".\\TarmexWorkgroupBackup.cpp";

CTarmexOwnedRows<CPbzWorkgroupsData> CTarmexWorkgroupBackup::s_vctImport;

namespace {
const char* const s_pszVectorName = "PBZWORKGROUPSDATA";
const wchar_t* const s_pszKeyKind = L"workgroup";

CString Entry(const CPbzWorkgroupsData& row)
{
    return CEavException::FormatText(L"%d", row.GetGroupNumber()) + L" : " + row.GetDescription();
}

// One reference to the workgroups service, given back on every path.
class CWorkgroupsReference
{
public:
    CWorkgroupsReference() : m_pWorkgroups(CPbzWorkgroups::GetObjectW()) {}
    ~CWorkgroupsReference() { CPbzWorkgroups::DeleteObject(); }
    CWorkgroupsReference(const CWorkgroupsReference&) = delete;
    CWorkgroupsReference& operator=(const CWorkgroupsReference&) = delete;
    CPbzWorkgroups* operator->() const { return m_pWorkgroups; }

private:
    CPbzWorkgroups* m_pWorkgroups;
};

// The group numbers a selection names; a key that is no number throws, naming it.
std::set<long> ChosenGroups(const std::vector<CString>& vctSelection)
{
    CTVector<CString> vctKeys;
    GetSelectionGroups(vctKeys, vctSelection);
    std::set<long> setGroups;
    for (const CString& strKey : vctKeys)
        setGroups.insert(SelectionKeyToNumber(strKey, s_pszKeyKind));
    return setGroups;
}
} // namespace

const CString& CTarmexWorkgroupBackup::SerialClassName()
{
    static const CString s_strName(L"CTarmexWorkgroupBackup");
    return s_strName;
}

CEavSerializable* CTarmexWorkgroupBackup::CreateNewObject() { return new (std::nothrow) CTarmexWorkgroupBackup(); }

CString CTarmexWorkgroupBackup::GetBackupDescription() { return DbiGetText(GetID()); }

std::vector<CString> CTarmexWorkgroupBackup::GetDetails()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CWorkgroupsReference workgroups;
        std::vector<CString> vctDetails;
        for (const CPbzWorkgroupsData& row : workgroups->GetDataOfAllGroupAndDescription())
            vctDetails.push_back(Entry(row));
        return vctDetails;
    });
}

CTVector<CString> CTarmexWorkgroupBackup::GetImportList()
{
    CTVector<CString> vctEntries;
    std::set<long> setGroups;
    for (const CPbzWorkgroupsData* pRow : s_vctImport) {
        if (pRow && setGroups.insert(pRow->GetGroupNumber()).second)
            vctEntries.push_back(Entry(*pRow));
    }
    return vctEntries;
}

void CTarmexWorkgroupBackup::SerializeObject(CEavSerialize& ser)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (ser.IsLoading()) {
            s_vctImport.Serialize(ser, s_pszVectorName);
            return;
        }
        CTarmexOwnedRows<CPbzWorkgroupsData> rows;
        CPbzWorkgroupsSet set;
        set.Open();
        const CTVector<CString>& vctExportList = GetExportList();
        if (IsCompleteSelection(vctExportList)) {
            set.SetSortExpr(L"GroupNumber, LineNumber");
            rows.AddAll(set);
        } else {
            // The groups in the order of their keys as text ("10" before "9"), as choices are sorted.
            CTVector<CString> vctKeys;
            GetSelectionGroups(vctKeys, vctExportList);
            for (const CString& strKey : vctKeys) {
                set.SetFilterExpr(L"GroupNumber = ?", CDbiParams{SelectionKeyToNumber(strKey, s_pszKeyKind)});
                set.SetSortExpr(L"LineNumber");
                rows.AddAll(set);
            }
        }
        set.Close();
        rows.Serialize(ser, s_pszVectorName);
    });
}

void CTarmexWorkgroupBackup::Import(CTVector<CString>& vctSelection, bool bOverwrite)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CEavTracer::GetObjectW().Trace(L"CTarmexWorkgroupBackup::Import", s_pszSource, __LINE__);
        CTarmexImportLock lock(GetLockName(), GetID());
        if (!lock.IsGranted())
            return;
        const std::set<long> setChosen = ChosenGroups(vctSelection);
        const CTarmexPortingOption& porting = CTarmexPortingOption::GetObjectW();

        ClearOutcomes();
        std::map<long, CEavRestoreOutcome*> mapOutcomes; // by group, the entry's
        for (const CString& strEntry : vctSelection)
            mapOutcomes[SelectionKeyToNumber(SelectionGroupOf(strEntry), s_pszKeyKind)] = &OutcomeOf(strEntry);
        // The row as it is written: its table number ported. The key (group and line number) holds no table
        // number: the porting cannot change the row that is found.
        auto ported = [&](const CPbzWorkgroupsData& file) {
            CPbzWorkgroupsData row(file);
            long lTableNumber = row.GetTableNumber();
            porting.AdjustPortedTableNumber(lTableNumber, row.GetMakroNumber());
            row.SetTableNumber(lTableNumber);
            return row;
        };

        CPbzWorkgroupsSet set;
        set.Open();
        // The deletes and the rows that replace them are kept together or not at all.
        CDbiRewrite rewrite(set);
        // With overwrite each chosen group the file holds is replaced whole: its stored rows, by line number (the
        // first of a number counts), are kept here to tell each row of the file against the row it replaces, and
        // every stored row that no row of the file replaces is told removed with its group.
        std::map<long, std::map<long, CPbzWorkgroupsData>> mapStored;
        std::map<long, long> mapStoredCount;
        if (bOverwrite) {
            std::set<long> setReplaced;
            for (const CPbzWorkgroupsData* pRow : s_vctImport) {
                if (pRow && setChosen.count(pRow->GetGroupNumber()))
                    setReplaced.insert(pRow->GetGroupNumber());
            }
            for (long lGroup : setReplaced) {
                set.SetFilterExpr(L"GroupNumber = ?", CDbiParams{lGroup});
                for (bool bRow = set.MoveFirst(); bRow; bRow = set.MoveNext()) {
                    mapStored[lGroup].emplace(set.m_data.GetLineNumber(), set.m_data);
                    ++mapStoredCount[lGroup];
                }
                set.DeleteAll();
            }
        }
        // A row is sought by its group and line number among what the table holds now, the rows this import
        // wrote included: a file holding one line of a group twice has the later row edit the earlier
        // (overwrite) or leave it (no overwrite), so the group never holds one line twice.
        std::map<long, std::set<long>> mapReplaced; // by group, the stored line numbers replaced
        for (const CPbzWorkgroupsData* pRow : s_vctImport) {
            if (!pRow || !setChosen.count(pRow->GetGroupNumber()))
                continue;
            const CPbzWorkgroupsData row = ported(*pRow);
            const bool bFound = set.FindData(row);
            const CPbzWorkgroupsData* pPrior = bFound ? &set.m_data : nullptr;
            if (!bFound && bOverwrite) {
                const std::map<long, CPbzWorkgroupsData>& mapLines = mapStored[row.GetGroupNumber()];
                const auto it = mapLines.find(row.GetLineNumber());
                if (it != mapLines.end()) {
                    pPrior = &it->second;
                    mapReplaced[row.GetGroupNumber()].insert(row.GetLineNumber());
                }
            }
            NoteRow(*mapOutcomes[row.GetGroupNumber()], pPrior, row, bOverwrite);
            if (bFound && !bOverwrite)
                continue;
            WriteFoundOrNew(set, row, bFound);
        }
        for (const auto& [lGroup, lCount] : mapStoredCount)
            mapOutcomes[lGroup]->NoteRemoved(lCount - static_cast<long>(mapReplaced[lGroup].size()));
        rewrite.Commit();
        set.Close();
        RefreshCaches();
    });
}

void CTarmexWorkgroupBackup::RefreshCaches()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // A service nobody holds reads the table when it is next made.
        if (CPbzWorkgroups::GetReferenceCount() == 0)
            return;
        const CWorkgroupsReference workgroups;
        workgroups->Clear();
        workgroups->LoadData();
    });
}
