#include "working/TarmexJobSummary.h"

#include "eav/Convert.h"
#include "job/TarmexHead.h"
#include "job/TarmexMacro.h"
#include "job/WorkingTypeName.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"

#include <algorithm>
#include <bit>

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

// Spreads ids that differ only in high bits (or are all multiples of a large step) over the table's
// low positions; the top bits of the product are the slot.
size_t SlotOf(long lID, int iShift)
{
    return static_cast<size_t>((static_cast<std::uint64_t>(lID) * 0x9E3779B97F4A7C15ULL) >> iShift);
}

bool IsRecordCause(CTarmexJobSummary::ELeftOut eCause)
{
    return eCause == CTarmexJobSummary::eOverRepetitionLimit || eCause == CTarmexJobSummary::eHeadOrAngleFault;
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
    // Released, not only emptied: a large job must not leave its bars' memory to the next.
    std::deque<SBar>().swap(m_dequeBars);
    std::vector<std::uint32_t>().swap(m_vctBarSlots);
    m_mapRecords.clear();
    m_mapWorkingTypes.clear();
    m_vctPendingKeys.clear();
}

// Bars -------------------------------------------------------------------------------------------------

size_t CTarmexJobSummary::Bar(const CPbzWorkPiece& piece)
{
    const long lID = piece.GetID();
    if (2 * (m_dequeBars.size() + 1) > m_vctBarSlots.size()) {
        // Grown before the probe, so the probe below always meets a free slot.
        std::vector<std::uint32_t> vctSlots(std::max<size_t>(16, 2 * m_vctBarSlots.size()), 0);
        const int iShift = 64 - std::countr_zero(vctSlots.size());
        const size_t nMask = vctSlots.size() - 1;
        for (size_t nBar = 0; nBar < m_dequeBars.size(); ++nBar) {
            size_t nSlot = SlotOf(m_dequeBars[nBar].lID, iShift);
            while (vctSlots[nSlot] != 0)
                nSlot = (nSlot + 1) & nMask;
            vctSlots[nSlot] = static_cast<std::uint32_t>(nBar + 1);
        }
        m_vctBarSlots.swap(vctSlots);
    }
    const size_t nMask = m_vctBarSlots.size() - 1;
    size_t nSlot = SlotOf(lID, 64 - std::countr_zero(m_vctBarSlots.size()));
    for (; m_vctBarSlots[nSlot] != 0; nSlot = (nSlot + 1) & nMask) {
        const size_t nBar = m_vctBarSlots[nSlot] - 1;
        if (m_dequeBars[nBar].lID == lID)
            return nBar;
    }
    m_vctBarSlots[nSlot] = static_cast<std::uint32_t>(m_dequeBars.size() + 1);
    m_dequeBars.push_back({lID, &piece, eNoMacro, true});
    return m_dequeBars.size() - 1;
}

void CTarmexJobSummary::LeaveOut(size_t nBar, const CPbzWorkPiece& piece, ELeftOut eCause)
{
    SBar& bar = m_dequeBars[nBar];
    // A record the writer left out stands for its group only while that is why the bar is out.
    if (IsRecordCause(bar.eCause) && !IsRecordCause(eCause))
        m_mapRecords.erase(nBar);
    bar.bLeftOut = true;
    bar.eCause = eCause;
    bar.pPiece = &piece;
}

long CTarmexJobSummary::CountOf(size_t nBar) const
{
    if (!IsRecordCause(m_dequeBars[nBar].eCause))
        return 1;
    return m_mapRecords.at(nBar).lCount;
}

CString CTarmexJobSummary::BarName(size_t nBar) const
{
    const SBar& bar = m_dequeBars[nBar];
    const CPbzWorkPiece& piece = *bar.pPiece;
    CString strDetail;
    switch (bar.eCause) {
    case eNoClampingRow:
        strDetail = L"article " + piece.GetArticle() + L", profile type " + ToString(piece.GetProfileType());
        break;
    case eOverRepetitionLimit:
        strDetail = ToString(CountOf(nBar)) + L" identical bars";
        break;
    case eHeadOrAngleFault:
        strDetail = piece.GetArticle() + L": " + m_mapRecords.at(nBar).strFault;
        break;
    default:
        strDetail = piece.GetArticle();
        break;
    }
    return L"piece " + ToString(piece.GetID()) + L" \"" + piece.GetProfileName() + L"\" (" + strDetail + L")";
}

void CTarmexJobSummary::BarMachined(const CPbzWorkPiece& piece, bool bNoMacro)
{
    const size_t nBar = Bar(piece);
    // A bar kept on an earlier plane keeps its records: a later plane without macros takes none away.
    if (!bNoMacro)
        m_dequeBars[nBar].bLeftOut = false;
    else if (m_dequeBars[nBar].bLeftOut)
        LeaveOut(nBar, piece, eNoMacro);
}

void CTarmexJobSummary::BarLeftOut(const CPbzWorkPiece& piece, ELeftOut eCause)
{
    LeaveOut(Bar(piece), piece, eCause);
}

void CTarmexJobSummary::RecordLeftOut(const CPbzWorkPiece* pPiece, const CTarmexHead& head, const CString& strFault)
{
    if (!pPiece)
        return;
    const long lRepetition = head.GetRepetition();
    const bool bOverLimit = lRepetition > CTarmexHead::s_lMaxRepetition;
    const size_t nBar = Bar(*pPiece);
    m_mapRecords[nBar] = {std::max(1L, lRepetition), bOverLimit ? CString() : strFault};
    LeaveOut(nBar, *pPiece, bOverLimit ? eOverRepetitionLimit : eHeadOrAngleFault);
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
    for (size_t nBar = 0; nBar < m_dequeBars.size(); ++nBar) {
        if (m_dequeBars[nBar].bLeftOut)
            vctCounts[m_dequeBars[nBar].eCause] += CountOf(nBar);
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
    // The first few still left out at the end, per cause: a bar left out on one plane and kept on a
    // later one is not named, one left out again names its last cause.
    std::vector<std::vector<CString>> vctNamed(eLeftOutCount);
    for (size_t nBar = 0; nBar < m_dequeBars.size(); ++nBar) {
        const SBar& bar = m_dequeBars[nBar];
        if (bar.bLeftOut && vctNamed[bar.eCause].size() < s_nNamed)
            vctNamed[bar.eCause].push_back(BarName(nBar));
    }
    vctLines.push_back(L"Job summary: " + ToString(GetBarsConsidered()) + L" bar(s) considered, " + ToString(lWritten) +
                       L" written, " + ToString(GetBarsConsidered() - lWritten) + L" left out.");
    for (int i = 0; i < eLeftOutCount; ++i) {
        if (vctCounts[i] == 0)
            continue;
        vctLines.push_back(L"  " + ToString(vctCounts[i]) + L" left out " + CauseText(static_cast<ELeftOut>(i)) + L": " +
                           JoinNamed(vctNamed[i], vctCounts[i]));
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
    if (m_dequeBars.empty())
        return L"the job met no bar on its planes";
    const std::vector<long> vctCounts = CountLeftOut();
    CString strCauses;
    for (int i = 0; i < eLeftOutCount; ++i) {
        if (vctCounts[i] > 0)
            strCauses += (strCauses.IsEmpty() ? L"" : L", ") + ToString(vctCounts[i]) + L" " + CauseText(static_cast<ELeftOut>(i));
    }
    return L"every bar was left out: " + strCauses;
}
