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

// The stored filters as the export offers them, each entry with its filter's name.
CTarmexNamedEntries<CString> StoredFilters()
{
    const CPbzFilterSetList list;
    CTarmexNamedEntries<CString> entries;
    for (long l = 0; l < list.GetSize(); ++l)
        entries.Add(NamedEntryText(list.GetFilterName(l), list.GetDescription(l)), list.GetFilterName(l));
    return entries;
}

// The names a list of entries chooses among entries: each entry found whole, or a filter's name itself, as a
// host may give it; an entry that is neither names no filter held. Sorted, each once.
std::set<CString> ChosenNames(const CTVector<CString>& vctChosen, const CTarmexNamedEntries<CString>& entries,
                              const std::set<CString>& setNames)
{
    std::set<CString> setChosen;
    for (const CString& strEntry : vctChosen) {
        if (const CString* pName = entries.Find(strEntry))
            setChosen.insert(*pName);
        else if (setNames.count(strEntry))
            setChosen.insert(strEntry);
    }
    return setChosen;
}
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
        const CTarmexNamedEntries<CString> entries = StoredFilters();
        return std::vector<CString>(entries.GetEntries().begin(), entries.GetEntries().end());
    });
}

CTVector<CString> CTarmexFilterBackup::GetImportList() { return ImportedFilters().GetEntries(); }

CTarmexNamedEntries<CString> CTarmexFilterBackup::ImportedFilters()
{
    CTarmexNamedEntries<CString> entries;
    std::set<CString> setNames;
    for (const CPbzFilterData* pLine : s_vctImport) {
        if (pLine && setNames.insert(pLine->GetFilterName()).second)
            entries.Add(NamedEntryText(pLine->GetFilterName(), pLine->GetDescription()), pLine->GetFilterName());
    }
    return entries;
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
            const CPbzFilterSetList list;
            const CTVector<CString> vctStored = list.GetAllFilterNames();
            for (const CString& strName : ChosenNames(vctExportList, StoredFilters(), std::set<CString>(vctStored.begin(), vctStored.end()))) {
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
        // Each chosen entry names the filter it was listed for, whatever its name holds (a colon, a blank at
        // an end): a name is never taken again from the text of the entry.
        const CTarmexNamedEntries<CString> entries = ImportedFilters();
        std::set<CString> setHeld;
        for (const CPbzFilterData* pLine : s_vctImport) {
            if (pLine)
                setHeld.insert(pLine->GetFilterName());
        }
        const std::set<CString> setChosen = ChosenNames(vctSelection, entries, setHeld);

        ClearOutcomes();
        std::map<CString, CEavRestoreOutcome*> mapOutcomes; // by filter name, the entry's
        for (const CString& strEntry : vctSelection) {
            const CString* pName = entries.Find(strEntry);
            mapOutcomes[pName ? *pName : strEntry] = &OutcomeOf(strEntry);
        }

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
        // Each line once (RowsOncePerKey): a file holding one line number of a filter twice gives one line, so the
        // filter never runs a line twice, and the line is counted against what the rules held before.
        std::vector<CPbzFilterData> vctLines;
        for (const CPbzFilterData* pLine : s_vctImport) {
            if (pLine && setChosen.count(pLine->GetFilterName()))
                vctLines.push_back(*pLine);
        }
        std::map<CString, std::set<long>> mapReplaced; // by filter name, the stored line numbers replaced
        for (const STarmexKeyCopies<CPbzFilterData>& key : RowsOncePerKey(vctLines, bOverwrite)) {
            const CPbzFilterData& line = *key.pTaken;
            const bool bFound = set.FindData(line);
            const CPbzFilterData* pPrior = bFound ? &set.m_data : nullptr;
            if (!bFound && bOverwrite) {
                const std::map<long, CPbzFilterData>& mapLines = mapStored[line.GetFilterName()];
                const auto it = mapLines.find(line.GetLineNr());
                if (it != mapLines.end()) {
                    pPrior = &it->second;
                    mapReplaced[line.GetFilterName()].insert(line.GetLineNr());
                }
            }
            NoteKey(*mapOutcomes[line.GetFilterName()], pPrior, key, bOverwrite);
            if (bFound && !bOverwrite)
                continue;
            WriteFoundOrNew(set, line, bFound);
        }
        for (const auto& [strName, lCount] : mapStoredCount)
            mapOutcomes[strName]->NoteRemoved(lCount - static_cast<long>(mapReplaced[strName].size()));
        rewrite.Commit();
        set.Close();
    });
}
