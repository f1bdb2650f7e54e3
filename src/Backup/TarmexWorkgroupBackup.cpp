#include "Backup/TarmexWorkgroupBackup.h"

#include "Backup/Customization/TarmexPortingOption.h"
#include "dbi/DbiRewrite.h"
#include "eav/CatchChain.h"
#include "eav/Convert.h"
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

const CPbzWorkgroupsData* RowOf(const CPbzWorkgroupsData* pRow) { return pRow; }
const CPbzWorkgroupsData* RowOf(const CPbzWorkgroupsData& row) { return &row; }

// Each group once with the entry of its first row, in the order given (rows or pointers to rows, null ones
// passed over).
template <class TRows>
CTarmexNamedEntries<long> GroupEntries(const TRows& rows)
{
    CTarmexNamedEntries<long> entries;
    std::set<long> setGroups;
    for (const auto& item : rows) {
        const CPbzWorkgroupsData* pRow = RowOf(item);
        if (pRow && setGroups.insert(pRow->GetGroupNumber()).second)
            entries.Add(Entry(*pRow), pRow->GetGroupNumber());
    }
    return entries;
}

// The group numbers a selection names, each entry found among entries (NumberOfEntry); a key that is no
// number throws, naming it.
std::set<long> ChosenGroups(const std::vector<CString>& vctSelection, const CTarmexNamedEntries<long>& entries)
{
    std::set<long> setGroups;
    for (const CString& strEntry : vctSelection)
        setGroups.insert(NumberOfEntry(entries, strEntry, s_pszKeyKind));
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
        const CTarmexNamedEntries<long> entries = GroupEntries(workgroups->GetDataOfAllGroupAndDescription());
        return std::vector<CString>(entries.GetEntries().begin(), entries.GetEntries().end());
    });
}

CTVector<CString> CTarmexWorkgroupBackup::GetImportList() { return GroupEntries(s_vctImport).GetEntries(); }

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
            CTarmexNamedEntries<long> listed;
            {
                const CWorkgroupsReference workgroups;
                listed = GroupEntries(workgroups->GetDataOfAllGroupAndDescription());
            }
            std::map<CString, long> mapKeys;
            for (long lGroup : ChosenGroups(vctExportList, listed))
                mapKeys.emplace(ToString(lGroup), lGroup);
            for (const auto& [strKey, lGroup] : mapKeys) {
                set.SetFilterExpr(L"GroupNumber = ?", CDbiParams{lGroup});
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
        const CTarmexNamedEntries<long> entries = GroupEntries(s_vctImport);
        const std::set<long> setChosen = ChosenGroups(vctSelection, entries);
        const CTarmexPortingOption& porting = CTarmexPortingOption::GetObjectW();

        ClearOutcomes();
        std::map<long, CEavRestoreOutcome*> mapOutcomes; // by group, the entry's
        for (const CString& strEntry : vctSelection)
            mapOutcomes[NumberOfEntry(entries, strEntry, s_pszKeyKind)] = &OutcomeOf(strEntry);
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
        // Each line of a group once (RowsOncePerKey): a file holding one line of a group twice gives one row, so the
        // group never holds a line twice, and the row is counted against what the rules held before.
        std::vector<CPbzWorkgroupsData> vctRows;
        for (const CPbzWorkgroupsData* pRow : s_vctImport) {
            if (pRow && setChosen.count(pRow->GetGroupNumber()))
                vctRows.push_back(ported(*pRow));
        }
        std::map<long, std::set<long>> mapReplaced; // by group, the stored line numbers replaced
        for (const STarmexKeyCopies<CPbzWorkgroupsData>& key : RowsOncePerKey(vctRows, bOverwrite)) {
            const CPbzWorkgroupsData& row = *key.pTaken;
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
            NoteKey(*mapOutcomes[row.GetGroupNumber()], pPrior, key, bOverwrite);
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
