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
        if (bOverwrite) {
            // Told against the lines stored before the chosen filters are replaced whole; a stored line that no
            // line of the backup finds is removed with its filter, and told so.
            std::map<CString, std::set<long long>> mapFound; // by filter name, the stored lines the backup's find
            for (const CPbzFilterData* pLine : s_vctImport) {
                if (!pLine || !setChosen.count(pLine->GetFilterName()))
                    continue;
                const bool bFound = set.FindData(*pLine);
                if (bFound)
                    mapFound[pLine->GetFilterName()].insert(set.GetRowId());
                NoteRow(*mapOutcomes[pLine->GetFilterName()], bFound ? &set.m_data : nullptr, *pLine, true);
            }
            std::set<CString> setReplaced;
            for (const CPbzFilterData* pLine : s_vctImport) {
                if (pLine && setChosen.count(pLine->GetFilterName()))
                    setReplaced.insert(pLine->GetFilterName());
            }
            for (const CString& strName : setReplaced) {
                set.SetFilterExpr(L"FilterName = ?", CDbiParams{strName});
                mapOutcomes[strName]->NoteRemoved(set.GetRecordCount() - static_cast<long>(mapFound[strName].size()));
                set.DeleteAll();
            }
        }
        CTarmexImportedRows written;
        for (const CPbzFilterData* pLine : s_vctImport) {
            if (pLine && setChosen.count(pLine->GetFilterName()))
                written.Write(set, *pLine, bOverwrite, bOverwrite ? nullptr : mapOutcomes[pLine->GetFilterName()]);
        }
        rewrite.Commit();
        set.Close();
    });
}
