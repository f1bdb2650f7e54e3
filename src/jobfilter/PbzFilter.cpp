#include "jobfilter/PbzFilter.h"

#include "afx/HeldFolder.h"
#include "afx/Path.h"
#include "afx/QuotedText.h"
#include "dbi/DbiRewrite.h"
#include "eav/CatchChain.h"
#include "eav/FileDialog.h"
#include "eav/JobInterrupts.h"
#include "eav/MessageBox.h"
#include "eav/Texts.h"
#include "job/TarmexFilteredPair.h"
#include "jobfilter/PbzFilterSet.h"
#include "jobfilter/PbzJob.h"
#include "pbz/PbzSetFileNames.h"
#include "pbz/PbzSetting2.h"

#include <cstdint>
#include <filesystem>
#include <optional>

static const wchar_t* const s_pszSource = L".\\PbzFilter.cpp";

CString CPbzFilter::DescribeStoredLine(const CString& strFilterName, long lLineNr, const CString& strPattern)
{
    // Name and pattern come from the rules, which another workshop's backup may have brought: quoted, so
    // that neither a control character nor a text of any length reaches the terminal as it is.
    return CEavException::FormatText(L"Filter %s, LineNr %ld: %s", QuotedText(strFilterName), lLineNr, QuotedText(strPattern));
}

void CPbzFilter::ResetFilter()
{
    m_vctQueue.clear();
    m_bRemove = false;
    m_bReplace = false;
    m_lReadIndex = 0;
}

CString CPbzFilter::DescribeLine(size_t nIndex) const
{
    return DescribeStoredLine(m_strFilterName, static_cast<long>(nIndex), m_vctLines[nIndex].GetAsString());
}

bool CPbzFilter::LoadDefault()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CPbzSetting2 setting(EavSettings::GetCompanyPath() + L"\\PbzAddin", true);
        // A store that never held the value has no filter chosen either.
        const CString strName =
            setting.HasValue(L"Filtername") ? setting.GetValueAsString(L"Filtername", false, nullptr) : CString();
        if (strName.IsEmpty()) {
            DbiInfoBox(DbiGetText(30695), false, nullptr);
            return false;
        }
        return LoadFromFile(strName);
    });
}

bool CPbzFilter::LoadFromFile(const CString& strName)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        ResetFilter();
        CPbzFilterSet set;
        set.Open(CString(), true);
        set.SetFilterExpr(L"FilterName = ?", CDbiParams{strName}, true);
        set.SetSortExpr(L"LineNr", true);
        // The name compares exactly, whatever the database's own comparison does with letter case.
        if (!set.MoveFirst() || set.m_data.GetFilterName() != strName) {
            set.Close();
            m_vctLines.clear();
            m_strFilterName.Empty();
            // The name follows the text: the name asked for may be a typing error of the user's.
            DbiInfoBox(CEavException::FormatText(L"%s Filter: %s", DbiGetText(30696), QuotedText(strName)), false, nullptr);
            return false;
        }
        // A line that fails to parse must not leave a filter of the lines before it, which a save
        // would then store as the whole filter.
        CTVector<CPbzFilterLine> vctLines;
        vctLines.reserve(static_cast<size_t>(set.GetRecordCount()));
        CPbzFilterLine line;
        do {
            EavCatchChain(s_pszSource, __LINE__,
                          [&] { return DescribeStoredLine(strName, set.m_data.GetLineNr(), set.m_data.GetPattern()); },
                          [&] { line.ParseFromString(set.m_data.GetPattern()); });
            vctLines.push_back(line);
        } while (set.MoveNext());
        set.Close();
        m_vctLines = std::move(vctLines);
        m_strFilterName = strName;
        return true;
    });
}

long CPbzFilter::DoLine(const CPbzJobLine* pLine, const CPbzJobLine& header)
{
    return DoLine(CPbzJobLine(*pLine), header);
}

long CPbzFilter::DoLine(CPbzJobLine&& line, const CPbzJobLine& header)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        ResetFilter();
        if (!line.IsWorking()) {
            m_vctQueue.push_back(std::move(line));
            return 1L;
        }
        CPbzJobLine working = std::move(line);
        for (size_t i = 0; i < m_vctLines.size() && !m_bRemove; ++i) {
            EavCatchChain(s_pszSource, __LINE__,
                          [&] { return DescribeLine(i) + L" on " + QuotedText(working.GetAsString()); },
                          [&] { m_vctLines[i].DoLine(working, header, this); });
            if (m_bReplace) {
                // The replacement stands in the line's place for the rules after this one.
                working = std::move(m_vctQueue.back());
                m_vctQueue.pop_back();
                m_bReplace = false;
            }
        }
        if (!m_bRemove)
            m_vctQueue.insert(m_vctQueue.begin(), std::move(working));
        return m_vctQueue.GetSize();
    });
}

long CPbzFilter::DoLine(const CPbzJobLine* pHeader)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        ResetFilter();
        for (size_t i = 0; i < m_vctLines.size(); ++i) {
            EavCatchChain(s_pszSource, __LINE__,
                          [&] { return DescribeLine(i) + L" on " + QuotedText(pHeader->GetAsString()); },
                          [&] { m_vctLines[i].DoLine(pHeader, this); });
        }
        return m_vctQueue.GetSize();
    });
}

CPbzJobLine CPbzFilter::PopLine()
{
    // Each queued line is handed out once: it moves out of the queue, which the next DoLine empties.
    return EavCatchChain(s_pszSource, __LINE__, [&] { return std::move(m_vctQueue[static_cast<size_t>(m_lReadIndex++)]); });
}

CPbzFilterLine CPbzFilter::GetLine(long lPos) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return m_vctLines[static_cast<size_t>(lPos)]; });
}

void CPbzFilter::InsertLine(long lPos)
{
    InsertLine(CPbzFilterLine(), lPos);
}

void CPbzFilter::InsertLine(const CPbzFilterLine& line, long lPos)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (lPos < 0 || lPos > GetSize())
            throw CEavException(CEavException::FormatText(L"No place %ld for a line in a filter of %ld lines", lPos, GetSize()));
        m_vctLines.insert(m_vctLines.begin() + lPos, line);
    });
}

void CPbzFilter::RemoveLine(long lPos)
{
    EavCatchChain(s_pszSource, __LINE__, [&] { m_vctLines.RemoveAt(static_cast<size_t>(lPos)); });
}

void CPbzFilter::Save(const CString& strName, const CString& strDescription)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // An active line without action would be stored as an empty text, which no load accepts.
        for (size_t i = 0; i < m_vctLines.size(); ++i) {
            const CPbzFilterLine& line = m_vctLines[i];
            if (line.IsActive() && !line.IsComment() && line.GetActionType() == CPbzFilterLineFilter::ActionNone)
                throw CEavException(CEavException::FormatText(
                    L"The filter %s cannot be saved: its line LineNr %ld %s has no action", QuotedText(strName),
                    static_cast<long>(i), QuotedText(line.GetAsString())));
        }
        CPbzFilterSet set;
        set.Open();
        set.SetFilterExpr(L"FilterName = ?", CDbiParams{strName}, true);
        CString strKept = strDescription;
        if (strKept.IsEmpty() && set.MoveFirst())
            strKept = set.m_data.GetDescription();
        // The old rows go and the new ones come together, or not at all.
        CDbiRewrite rewrite(set);
        set.DeleteAll();
        for (size_t i = 0; i < m_vctLines.size(); ++i) {
            set.AddNew();
            set.m_data = CPbzFilterData(strName, static_cast<long>(i));
            set.m_data.SetDescription(strKept);
            set.m_data.SetPattern(m_vctLines[i].GetAsString());
            set.Update();
        }
        set.ExecuteDefault();
        rewrite.Commit();
        set.Close();
    });
}

CString CPbzFilter::GetJobFileDialogFilter()
{
    return DbiGetText(30555) + L" |*.pbz| " + DbiGetText(15328) + L" |*.*||";
}

bool CPbzFilter::ChooseTargetInDialog(CString& strTarget)
{
    const CString strFilter = GetJobFileDialogFilter();
    CFileDialog dialog(false, nullptr, strTarget.GetString(), OFN_OVERWRITEPROMPT, strFilter.GetString(), nullptr, 0, true);
    const CString strTitle = DbiGetText(31435);
    dialog.GetOFN().lpstrTitle = strTitle.GetString();
    if (dialog.DoModal() != IDOK)
        return false;
    // Written where the chosen name leads, as every named file is (a link stays that link), in its folder as judged.
    CHeldFolder held;
    std::filesystem::path file;
    if (const CString strRefusal = held.HoldFileNamed(PathFromCString(dialog.GetPathName()), L"target file", L"nothing was written",
                                                      CHeldFolder::EWrite::eReplaced, file);
        !strRefusal.IsEmpty())
        throw CEavException(strRefusal);
    held.KeepUntilProcessEnds();
    strTarget = CStringFromPath(file);
    return true;
}

CPbzFilter::EJobResult CPbzFilter::RunJob(const CString& strSource, CString& strTarget,
                                          const TargetChooser& chooseTarget, bool bWriteAll, bool bAnnounce,
                                          CPbzSavedBars* pSaved)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        // The file is filtered a bar at a time into the file it is written to. An interrupt waits, from the moment
        // that file is begun, for the filtered job file to stand or not, so that the run ends knowing which.
        std::optional<CJobInterrupts::CHold> hold;
        const auto fnHold = [&] { hold.emplace(); };
        if (!bAnnounce) {
            // The job's filter run writes a staged file, whose side file the job itself keeps to what the file holds.
            CString strChosen = strTarget;
            const EJobResult eResult = CPbzJob::FilterFile(strSource, strTarget, this, bWriteAll, fnHold,
                                                           [&] { return chooseTarget(strChosen); }, pSaved);
            if (eResult == JobWritten)
                CJobInterrupts::FilesStand();
            return eResult;
        }
        // The user's own job file keeps no side file beside it that names bars it does not hold.
        if (const EJobResult eResult = CTarmexFilteredPair::Save(*this, strSource, strTarget, chooseTarget, bWriteAll, fnHold, pSaved);
            eResult != JobWritten)
            return eResult;
        CJobInterrupts::FilesStand();
        hold.reset();
        // One file a line: a line break or a terminal command in a name must not reach the screen.
        DbiInfoBox(DbiGetText(30674) + ShownPath(strSource) + L"\n" + DbiGetText(30675) + ShownPath(strTarget), false, nullptr);
        if (!strTarget.IsEmpty())
            CPbzSetFileNames().SetLastJobName(strTarget);
        return JobWritten;
    });
}

bool CPbzFilter::DoJob(CString strSource, CString strTarget, bool bAskTarget, bool bWriteAll, CPbzSavedBars* pSaved)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        if (!LoadDefault())
            return false;
        if (bAskTarget)
            strTarget = strSource; // the save dialog proposes the source
        const TargetChooser chooseTarget = bAskTarget ? TargetChooser(&CPbzFilter::ChooseTargetInDialog)
                                                      : TargetChooser([](CString&) { return true; });
        return RunJob(strSource, strTarget, chooseTarget, bWriteAll, bAskTarget, pSaved) == JobWritten;
    });
}
