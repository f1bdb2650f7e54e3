#include "Backup/TarmexFilterBackup.h"

#include "dbi/DbiRewrite.h"
#include "eav/CatchChain.h"
#include "eav/EavTracer.h"
#include "eav/Texts.h"
#include "jobfilter/PbzFilterSet.h"
#include "jobfilter/PbzFilterSetList.h"

#include <map>
#include <set>

static const wchar_t* const s_pszSource = L".\\TarmexFilterBackup.cpp";

CTarmexOwnedRows<CPbzFilterData> CTarmexFilterBackup::s_vctImport;

namespace {
const char* const s_pszVectorName = "PBZFILTERDATA";

CString Entry(const CString& strName, const CString& strDescription) { return strName + L" : " + strDescription; }
} // namespace

const CString& CTarmexFilterBackup::SerialClassName()
{
    static const CString s_strName(L"CTarmexFilterBackup");
    return s_strName;
}

CEavSerializable* CTarmexFilterBackup::CreateNewObject() { return new (std::nothrow) CTarmexFilterBackup(); }

CString CTarmexFilterBackup::GetBackupDescription() { return DbiGetText(GetID()); }

std::vector<CString> CTarmexFilterBackup::GetDetails()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzFilterSetList list;
        std::vector<CString> vctDetails;
        for (long l = 0; l < list.GetSize(); ++l)
            vctDetails.push_back(Entry(list.GetFilterName(l), list.GetDescription(l)));
        return vctDetails;
    });
}

CTVector<CString> CTarmexFilterBackup::GetImportList()
{
    CTVector<CString> vctEntries;
    std::set<CString> setNames;
    for (const CPbzFilterData* pLine : s_vctImport) {
        if (pLine && setNames.insert(pLine->GetFilterName()).second)
            vctEntries.push_back(Entry(pLine->GetFilterName(), pLine->GetDescription()));
    }
    return vctEntries;
}

void CTarmexFilterBackup::SerializeObject(CEavSerialize& ser)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (ser.IsLoading()) {
            s_vctImport.Serialize(ser, s_pszVectorName);
            return;
        }
        CTarmexOwnedRows<CPbzFilterData> lines;
        CPbzFilterSet set;
        set.Open();
        const CTVector<CString>& vctExportList = GetExportList();
        if (IsCompleteSelection(vctExportList)) {
            set.SetSortExpr(L"FilterName, LineNr");
            lines.AddAll(set);
        } else {
            CTVector<CString> vctNames;
            GetSelectionGroups(vctNames, vctExportList);
            for (const CString& strName : vctNames) {
                set.SetFilterExpr(L"FilterName = ?", CDbiParams{strName});
                set.SetSortExpr(L"LineNr");
                lines.AddAll(set);
            }
        }
        set.Close();
        lines.Serialize(ser, s_pszVectorName);
    });
}

void CTarmexFilterBackup::Import(CTVector<CString>& vctSelection, bool bOverwrite)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CEavTracer::GetObjectW().Trace(L"CTarmexFilterBackup::Import", s_pszSource, __LINE__);
        CTarmexImportLock lock(GetLockName(), GetID());
        if (!lock.IsGranted())
            return;
        CTVector<CString> vctNames;
        GetSelectionGroups(vctNames, vctSelection);
        const std::set<CString> setChosen(vctNames.begin(), vctNames.end());

        ClearOutcomes();
        std::map<CString, CEavRestoreOutcome*> mapOutcomes; // by filter name, the entry's
        for (const CString& strEntry : vctSelection)
            mapOutcomes[SelectionGroupOf(strEntry)] = &OutcomeOf(strEntry);

        CPbzFilterSet set;
        set.Open();
        // The deletes and the lines that replace them are kept together or not at all.
        CDbiRewrite rewrite(set);
        // With overwrite each chosen filter the file holds is replaced whole: its stored lines, by line number
        // (the first of a number counts), are kept here to tell each line of the file against the line it
        // replaces, and every stored line that no line of the file replaces is told removed with its filter.
        std::map<CString, std::map<long, CPbzFilterData>> mapStored;
        std::map<CString, long> mapStoredCount;
        if (bOverwrite) {
            std::set<CString> setReplaced;
            for (const CPbzFilterData* pLine : s_vctImport) {
                if (pLine && setChosen.count(pLine->GetFilterName()))
                    setReplaced.insert(pLine->GetFilterName());
            }
            for (const CString& strName : setReplaced) {
                set.SetFilterExpr(L"FilterName = ?", CDbiParams{strName});
                for (bool bRow = set.MoveFirst(); bRow; bRow = set.MoveNext()) {
                    mapStored[strName].emplace(set.m_data.GetLineNr(), set.m_data);
                    ++mapStoredCount[strName];
                }
                set.DeleteAll();
            }
        }
        // A line is sought by its filter name and line number among what the table holds now, the lines this
        // import wrote included: a file holding one line number twice has the later row edit the earlier
        // (overwrite) or leave it (no overwrite), so the filter never runs one line twice.
        std::map<CString, std::set<long>> mapReplaced; // by filter name, the stored line numbers replaced
        for (const CPbzFilterData* pLine : s_vctImport) {
            if (!pLine || !setChosen.count(pLine->GetFilterName()))
                continue;
            CEavRestoreOutcome& outcome = *mapOutcomes[pLine->GetFilterName()];
            const bool bFound = set.FindData(*pLine);
            const CPbzFilterData* pPrior = bFound ? &set.m_data : nullptr;
            if (!bFound && bOverwrite) {
                const std::map<long, CPbzFilterData>& mapLines = mapStored[pLine->GetFilterName()];
                const auto it = mapLines.find(pLine->GetLineNr());
                if (it != mapLines.end()) {
                    pPrior = &it->second;
                    mapReplaced[pLine->GetFilterName()].insert(pLine->GetLineNr());
                }
            }
            NoteRow(outcome, pPrior, *pLine, bOverwrite);
            if (bFound && !bOverwrite)
                continue;
            WriteFoundOrNew(set, *pLine, bFound);
        }
        for (const auto& [strName, lCount] : mapStoredCount)
            mapOutcomes[strName]->NoteRemoved(lCount - static_cast<long>(mapReplaced[strName].size()));
        rewrite.Commit();
        set.Close();
    });
}
