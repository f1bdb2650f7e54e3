#include "working/TarmexJobSummary.h"

#include "eav/Convert.h"
#include "job/TarmexHead.h"
#include "job/TarmexMacro.h"
#include "job/WorkingTypeName.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"

#include <algorithm>

namespace {

// Names kept per cause and keys per working type: enough to find the fault, short enough to read.
constexpr size_t s_nNamed = 3;

const wchar_t* CauseText(CTarmexJobSummary::ELeftOut eCause)
{
    switch (eCause) {
    case CTarmexJobSummary::eNoOptimisationNumber: return L"without an optimisation number";
    case CTarmexJobSummary::eRoundingFlag: return L"with the rounding flag";
    case CTarmexJobSummary::eUseCaseLeftOut: return L"of a use case the job does not machine";
    case CTarmexJobSummary::eNoClampingRow: return L"without a clamping row for the article or its profile type";
    case CTarmexJobSummary::eNoMacro: return L"without any machining macro";
    case CTarmexJobSummary::eOverRepetitionLimit: return L"over the repetition limit of a bar record";
    case CTarmexJobSummary::eHeadOrAngleFault: return L"whose head or angle line could not be built";
    case CTarmexJobSummary::eLeftOutCount: break;
    }
    return L"";
}

CString PieceName(const CPbzWorkPiece& piece, const CString& strDetail)
{
    return L"piece " + ToString(piece.GetID()) + L" \"" + piece.GetProfileName() + L"\" (" +
           (strDetail.IsEmpty() ? piece.GetArticle() : strDetail) + L")";
}

// "a, b, c" and ", ..." when there were more than named.
CString JoinNamed(const std::vector<CString>& vctNames, long lCount)
{
    CString str;
    for (const CString& strName : vctNames)
        str += (str.IsEmpty() ? L"" : L", ") + strName;
    if (lCount > static_cast<long>(vctNames.size()))
        str += L", ...";
    return str;
}

} // namespace

CTarmexJobSummary& CTarmexJobSummary::GetObjectW()
{
    static CTarmexJobSummary s_object;
    return s_object;
}

const wchar_t* CTarmexJobSummary::GetSortName(long lSort)
{
    switch (lSort) {
    case 1: return L"general";
    case 2: return L"joint";
    case 3: return L"window fitting";
    case 4: return L"door fitting";
    default: return L"not machined";
    }
}

void CTarmexJobSummary::Reinitialize()
{
    m_vctBars.clear();
    m_mapBarIndex.clear();
    m_mapWorkingTypes.clear();
    m_vctPendingKeys.clear();
}

// Bars -------------------------------------------------------------------------------------------------

CTarmexJobSummary::SBar& CTarmexJobSummary::Bar(const CPbzWorkPiece& piece)
{
    const auto [it, bNew] = m_mapBarIndex.try_emplace(piece.GetID(), m_vctBars.size());
    if (bNew) {
        m_vctBars.emplace_back();
        m_vctBars.back().lID = piece.GetID();
    }
    return m_vctBars[it->second];
}

void CTarmexJobSummary::LeaveOut(SBar& bar, const CPbzWorkPiece& piece, ELeftOut eCause, long lCount, const CString& strDetail)
{
    bar.bLeftOut = true;
    bar.eCause = eCause;
    bar.lCount = std::max(1L, lCount);
    bar.strName = PieceName(piece, strDetail);
}

void CTarmexJobSummary::BarMachined(const CPbzWorkPiece& piece, bool bNoMacro)
{
    SBar& bar = Bar(piece);
    // A bar kept on an earlier plane keeps its records: a later plane without macros takes none away.
    if (!bNoMacro)
        bar.bLeftOut = false;
    else if (bar.bLeftOut)
        LeaveOut(bar, piece, eNoMacro, 1, CString());
}

void CTarmexJobSummary::BarLeftOut(const CPbzWorkPiece& piece, ELeftOut eCause)
{
    SBar& bar = Bar(piece);
    CString strDetail;
    if (eCause == eNoClampingRow)
        strDetail = L"article " + piece.GetArticle() + L", profile type " + ToString(piece.GetProfileType());
    LeaveOut(bar, piece, eCause, 1, strDetail);
}

void CTarmexJobSummary::RecordLeftOut(const CPbzWorkPiece* pPiece, const CTarmexHead& head, const CString& strFault)
{
    if (!pPiece)
        return;
    const long lRepetition = head.GetRepetition();
    const bool bOverLimit = lRepetition > CTarmexHead::s_lMaxRepetition;
    const CString strDetail = bOverLimit ? ToString(lRepetition) + L" identical bars" : pPiece->GetArticle() + L": " + strFault;
    LeaveOut(Bar(*pPiece), *pPiece, bOverLimit ? eOverRepetitionLimit : eHeadOrAngleFault, lRepetition, strDetail);
}

// Workings ---------------------------------------------------------------------------------------------

CTarmexJobSummary::SWorkingType& CTarmexJobSummary::WorkingType(const CPbzWorking& working)
{
    return m_mapWorkingTypes[{static_cast<long>(working.GetWorkingSort()), static_cast<long>(working.GetWorkingType())}];
}

void CTarmexJobSummary::NoRuleRow(const CString& strKey)
{
    // A lookup outside any dispatch (a test driving a working itself) must not grow the list.
    if (m_vctPendingKeys.size() < s_nNamed &&
        std::find(m_vctPendingKeys.begin(), m_vctPendingKeys.end(), strKey) == m_vctPendingKeys.end())
        m_vctPendingKeys.push_back(strKey);
}

void CTarmexJobSummary::UnknownWorkingType(const CPbzWorking& working)
{
    SWorkingType& type = WorkingType(working);
    ++type.lCount;
    type.bUnknown = true;
    m_vctPendingKeys.clear();
}

void CTarmexJobSummary::WorkingDone(const CPbzWorking& working, const CTVector<CTarmexMacro>& vctMacros)
{
    const bool bMadeMacro =
        std::any_of(vctMacros.begin(), vctMacros.end(), [](const CTarmexMacro& macro) { return !macro.IsComment(); });
    if (!bMadeMacro) {
        SWorkingType& type = WorkingType(working);
        ++type.lCount;
        for (const CString& strKey : m_vctPendingKeys) {
            if (type.vctKeys.size() < s_nNamed && std::find(type.vctKeys.begin(), type.vctKeys.end(), strKey) == type.vctKeys.end())
                type.vctKeys.push_back(strKey);
        }
    }
    m_vctPendingKeys.clear();
}

// Answers ----------------------------------------------------------------------------------------------

std::vector<long> CTarmexJobSummary::CountLeftOut() const
{
    std::vector<long> vctCounts(eLeftOutCount, 0);
    for (const SBar& bar : m_vctBars) {
        if (bar.bLeftOut)
            vctCounts[bar.eCause] += bar.lCount;
    }
    return vctCounts;
}

long CTarmexJobSummary::GetBarsLeftOut(ELeftOut eCause) const
{
    return CountLeftOut()[eCause];
}

long CTarmexJobSummary::GetBarsWritten() const
{
    const std::vector<long> vctCounts = CountLeftOut();
    long lLeftOut = 0;
    for (long lCount : vctCounts)
        lLeftOut += lCount;
    // A left-out record counts the identical bars grouped into it, so the difference can go below 0
    // where the bars of a group were not all met (a bar with several optimisation numbers).
    return std::max(0L, GetBarsConsidered() - lLeftOut);
}

std::vector<CString> CTarmexJobSummary::GetLines() const
{
    std::vector<CString> vctLines;
    const std::vector<long> vctCounts = CountLeftOut();
    const long lWritten = GetBarsWritten();
    vctLines.push_back(L"Job summary: " + ToString(GetBarsConsidered()) + L" bar(s) considered, " + ToString(lWritten) +
                       L" written, " + ToString(GetBarsConsidered() - lWritten) + L" left out.");
    for (int i = 0; i < eLeftOutCount; ++i) {
        if (vctCounts[i] == 0)
            continue;
        std::vector<CString> vctNames;
        for (const SBar& bar : m_vctBars) {
            if (bar.bLeftOut && bar.eCause == i && vctNames.size() < s_nNamed)
                vctNames.push_back(bar.strName);
        }
        vctLines.push_back(L"  " + ToString(vctCounts[i]) + L" left out " + CauseText(static_cast<ELeftOut>(i)) + L": " +
                           JoinNamed(vctNames, vctCounts[i]));
    }
    if (m_mapWorkingTypes.empty())
        return vctLines;
    vctLines.push_back(L"Workings that made no machining macro:");
    for (const auto& [key, type] : m_mapWorkingTypes) {
        const auto [lSort, lType] = key;
        CString strLine = L"  " + ToString(type.lCount) + L" x " + GetSortName(lSort) + L" working " + ToString(lType);
        if (type.bUnknown) {
            strLine += L": no machining class for this sort and type";
        } else {
            strLine += L" \"" + GetWorkingTypeName(lType) + L"\"";
            if (!type.vctKeys.empty())
                strLine += L"; no rule row for " + JoinNamed(type.vctKeys, 0);
        }
        vctLines.push_back(strLine);
    }
    return vctLines;
}

CString CTarmexJobSummary::GetEmptyJobCause() const
{
    if (m_vctBars.empty())
        return L"the job met no bar on its planes";
    const std::vector<long> vctCounts = CountLeftOut();
    CString strCauses;
    for (int i = 0; i < eLeftOutCount; ++i) {
        if (vctCounts[i] > 0)
            strCauses += (strCauses.IsEmpty() ? L"" : L", ") + ToString(vctCounts[i]) + L" " + CauseText(static_cast<ELeftOut>(i));
    }
    return L"every bar was left out: " + strCauses;
}
