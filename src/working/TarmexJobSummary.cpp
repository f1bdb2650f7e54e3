#include "working/TarmexJobSummary.h"

#include "afx/CodePage.h"
#include "afx/QuotedText.h"
#include "afx/String.h"
#include "eav/Convert.h"
#include "eav/Texts.h"
#include "job/TarmexHead.h"
#include "job/TarmexLine.h"
#include "job/TarmexMacro.h"
#include "job/WorkingTypeName.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzProfile.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cwchar>
#include <iterator>
#include <string_view>

namespace {

// Names kept per cause and keys per working type: enough to find the fault, short enough to read.
constexpr size_t s_nNamed = 3;

const wchar_t* CauseText(CTarmexJobSummary::ELeftOut eCause)
{
    switch (eCause) {
    case CTarmexJobSummary::eNoOptimisationNumber: return L"without an optimisation number";
    case CTarmexJobSummary::eRoundingFlag: return L"with the rounding flag";
    case CTarmexJobSummary::eZeroLength: return L"of length 0 (its workings were not run)";
    case CTarmexJobSummary::eUseCaseLeftOut: return L"of a use case the job does not machine";
    case CTarmexJobSummary::eClampingPosition: return L"in a clamping position the job cannot turn it into";
    case CTarmexJobSummary::eNoClampingRow: return L"without a clamping row for the article or its profile type";
    case CTarmexJobSummary::eNoMacro: return L"without any machining macro";
    case CTarmexJobSummary::eHeadOrAngleFault: return L"whose head or angle line could not be built";
    case CTarmexJobSummary::eNoMachiningLine:
        return L"by the length split or the filter, which write no bar without any machining line";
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
    return eCause == CTarmexJobSummary::eHeadOrAngleFault || eCause == CTarmexJobSummary::eNoMachiningLine;
}

// "its rule row 3102", "its rule rows 3102, 3104 and 3105", "its rule rows 3102, 3104, 3105 and 2 more"
// (bWord), or the numbers alone. A row of no number (0: a fitting catalogue's) is "a rule row its key
// found", or "one of no number" among numbered ones.
CString RowNumbersText(const std::set<long>& setRows, bool bWord)
{
    if (bWord && setRows.size() == 1 && *setRows.begin() <= 0)
        return L"a rule row its key found";
    std::vector<CString> vctNamed;
    for (long lRow : setRows) {
        if (vctNamed.size() == s_nNamed)
            break;
        if (lRow > 0)
            vctNamed.push_back(ToString(lRow));
    }
    if (vctNamed.size() < s_nNamed && setRows.contains(0))
        vctNamed.push_back(L"one of no number");
    CString str = bWord ? CString(setRows.size() > 1 ? L"its rule rows " : L"its rule row ") : CString();
    for (size_t i = 0; i < vctNamed.size(); ++i)
        str += (i == 0 ? L"" : (i + 1 == vctNamed.size() && setRows.size() == vctNamed.size() ? L" and " : L", ")) + vctNamed[i];
    if (setRows.size() > vctNamed.size())
        str += L" and " + ToString(static_cast<long>(setRows.size() - vctNamed.size())) + L" more";
    return str;
}

// "12 mm", "12 mm and 15 mm", "12 mm, 15 mm, 9 mm and more": a value and the others met, each once.
CString ValuesText(double dFirst, const std::vector<double>& vctMore, bool bMore, const wchar_t* pszUnit)
{
    CString str = ToString(dFirst) + pszUnit;
    for (size_t i = 0; i < vctMore.size(); ++i)
        str += (i + 1 == vctMore.size() && !bMore ? L" and " : L", ") + ToString(vctMore[i]) + pszUnit;
    if (bMore)
        str += L" and more";
    return str;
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
    m_lBarsConsidered = 0;
    m_bJobFileNotMade = false;
    m_bWrittenCannotBeTold = false;
    m_strFirstNameLosingLetters.Empty();
    m_strFirstNameLosingLettersWritten.Empty();
    m_setNamesLosingLetters.clear();
    m_bNamesLosingBytes = false;
    m_vctCutTexts.clear();
    m_lBarsInOnePass = 0;
    m_dStandingLength = 0.0;
    std::vector<std::uint32_t>().swap(m_vctBarSlots);
    m_mapRecords.clear();
    m_lBarsWithoutMachiningLine = 0;
    m_vctWithoutMachiningLine.clear();
    m_mapWorkingTypes.clear();
    m_mapMacrosOffBar.clear();
    m_mapMacrosLostToRuleRows.clear();
    m_mapMeasuresBeyond.clear();
    m_mapMacrosUnmeasured.clear();
    m_lWorkingsStarted = 0;
    ForgetPending();
    std::vector<SNote>().swap(m_vctNotes);
    m_mapNotes.clear();
    m_mapWordsByAddress.clear();
    m_mapWordsByText.clear();
    m_mapKinds.clear();
    m_mapTypeNames.clear();
    std::vector<std::pair<long, std::uint32_t>>().swap(m_vctNotePlaces);
    m_setKeptTexts.clear();
    m_setKeptWords.clear();
}

size_t CTarmexJobSummary::SNoteKeyHash::operator()(const SNoteKey& key) const noexcept
{
    // A text's length and its ends tell the texts of one job apart well enough (a sentence a working
    // names, an article): the probe compares them whole, and a bar's note costs no hash of a long text.
    constexpr size_t s_nEnd = 12;
    const std::wstring_view svText = key.svText;
    const std::wstring_view svHead = svText.substr(0, s_nEnd);
    const std::wstring_view svTail =
        svText.size() > s_nEnd ? svText.substr(std::max(s_nEnd, svText.size() - s_nEnd)) : std::wstring_view();
    size_t nHash = std::hash<const void*>()(key.pszWords) ^ (std::hash<const void*>()(key.pszSo) * 7u) ^
                   (std::hash<std::wstring_view>()(svHead) * 31u) ^
                   std::hash<std::wstring_view>()(svTail) ^ (svText.size() << 7);
    for (long l : key.al)
        nHash = nHash * 1000003u ^ std::hash<long>()(l);
    return nHash;
}

const wchar_t* CTarmexJobSummary::SameLiteral(const wchar_t* psz)
{
    if (!psz)
        return nullptr;
    auto it = m_mapWordsByAddress.find(psz);
    if (it == m_mapWordsByAddress.end())
        it = m_mapWordsByAddress.emplace(psz, m_mapWordsByText.try_emplace(psz, psz).first->second).first;
    return it->second;
}

void CTarmexJobSummary::Note(const CPbzWorkPiece& piece, const wchar_t* pszWords, std::initializer_list<long> values,
                             std::wstring_view svText, size_t nKeyValues, const wchar_t* pszSo)
{
    // The words by their text: a literal met at another address is the same kind of note.
    SNoteKey key;
    key.pszWords = SameLiteral(pszWords);
    key.pszSo = SameLiteral(pszSo);
    std::array<long, 4> al{};
    std::copy_n(values.begin(), std::min(values.size(), al.size()), al.begin());
    std::copy_n(al.begin(), std::min(nKeyValues, al.size()), key.al.begin());
    key.svText = svText;
    auto itNote = m_mapNotes.find(key);
    if (itNote == m_mapNotes.end()) {
        // Kept from here on: the key's text is the kept copy, the caller's may go.
        key.svText = KeepWords(svText);
        const auto nNote = static_cast<std::uint32_t>(m_vctNotes.size());
        // The kind is the first note of these words and this working's deed.
        const std::uint32_t nKind = m_mapKinds.try_emplace({key.pszWords, key.pszSo}, nNote).first->second;
        m_vctNotes.push_back({key.pszWords, al, key.svText, key.pszSo, nKind});
        itNote = m_mapNotes.emplace(key, nNote).first;
    }
    // Counted by bar: a working that meets the same note twice on its bar is one bar. The bar is looked
    // up only when the summary is read: it may be reported after other bars' notes.
    SNote& note = m_vctNotes[itNote->second];
    if (note.lLastBarID != piece.GetID() || note.bNoBarYet) {
        note.lLastBarID = piece.GetID();
        note.bNoBarYet = false;
        m_vctNotePlaces.emplace_back(piece.GetID(), itNote->second);
    }
}

std::vector<CTarmexJobSummary::SNoteBars>
CTarmexJobSummary::NoteBars(const std::vector<std::pair<size_t, std::uint32_t>>& vctPlaces) const
{
    // A bar met again after another names its notes twice: each bar counts once.
    std::vector<std::pair<std::uint32_t, size_t>> vctByNote;
    vctByNote.reserve(vctPlaces.size());
    for (const auto& [nBar, nNote] : vctPlaces)
        vctByNote.emplace_back(nNote, nBar);
    std::sort(vctByNote.begin(), vctByNote.end());
    vctByNote.erase(std::unique(vctByNote.begin(), vctByNote.end()), vctByNote.end());
    std::vector<SNoteBars> vctBars(m_vctNotes.size());
    for (const auto& [nNote, nBar] : vctByNote)
        AddNoteBar(vctBars[nNote], nBar);
    return vctBars;
}

void CTarmexJobSummary::AddNoteBar(SNoteBars& bars, size_t nBar) const
{
    // Bars come in ascending order: the order the job met them.
    ++bars.lBars;
    bars.nFirstBar = std::min<size_t>(bars.nFirstBar, nBar);
    if (!m_dequeBars[nBar].bLeftOut)
        return;
    ++bars.lLeftOut;
    if (bars.vctLeftOut.size() < s_nLeftOutBarsNamed)
        bars.vctLeftOut.push_back(nBar);
}

CTarmexJobSummary::SNoteBars CTarmexJobSummary::BarsOf(const std::vector<std::pair<size_t, std::uint32_t>>& vctPlaces,
                                                       const std::vector<bool>& vctNote) const
{
    std::vector<size_t> vctBarsOfNotes;
    for (const auto& [nBar, nNote] : vctPlaces) {
        if (vctNote[nNote])
            vctBarsOfNotes.push_back(nBar);
    }
    std::sort(vctBarsOfNotes.begin(), vctBarsOfNotes.end());
    vctBarsOfNotes.erase(std::unique(vctBarsOfNotes.begin(), vctBarsOfNotes.end()), vctBarsOfNotes.end());
    SNoteBars bars;
    for (size_t nBar : vctBarsOfNotes)
        AddNoteBar(bars, nBar);
    return bars;
}

std::vector<std::pair<size_t, std::uint32_t>> CTarmexJobSummary::ToldNotePlaces() const
{
    std::vector<std::pair<size_t, std::uint32_t>> vctPlaces;
    vctPlaces.reserve(m_vctNotePlaces.size());
    for (const auto& [lID, nNote] : m_vctNotePlaces) {
        const size_t nBar = FindBar(lID);
        if (nBar != s_nNoBar && (!m_dequeBars[nBar].bLeftOut || m_dequeBars[nBar].eCause == eNoMacro))
            vctPlaces.emplace_back(nBar, nNote);
    }
    return vctPlaces;
}

long CTarmexJobSummary::GetNotes() const
{
    long lCount = 0;
    for (const SNoteBars& bars : NoteBars(ToldNotePlaces()))
        lCount += bars.lBars;
    return lCount;
}

std::wstring_view CTarmexJobSummary::KeepWords(std::wstring_view svText)
{
    if (svText.empty())
        return {};
    return m_setKeptWords.insert(CString(svText)).first->Str();
}

const wchar_t* CTarmexJobSummary::KeepText(const CString& strText)
{
    return m_setKeptTexts.insert(strText).first->GetString();
}

// Bars -------------------------------------------------------------------------------------------------

size_t CTarmexJobSummary::SlotOfBar(long lID) const
{
    const size_t nMask = m_vctBarSlots.size() - 1;
    size_t nSlot = SlotOf(lID, 64 - std::countr_zero(m_vctBarSlots.size()));
    for (; m_vctBarSlots[nSlot] != 0; nSlot = (nSlot + 1) & nMask) {
        if (m_dequeBars[m_vctBarSlots[nSlot] - 1].lID == lID)
            break;
    }
    return nSlot;
}

size_t CTarmexJobSummary::FindBar(long lID) const
{
    if (m_vctBarSlots.empty())
        return s_nNoBar;
    const size_t nSlot = SlotOfBar(lID);
    return m_vctBarSlots[nSlot] != 0 ? m_vctBarSlots[nSlot] - 1 : s_nNoBar;
}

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
    const size_t nSlot = SlotOfBar(lID);
    if (m_vctBarSlots[nSlot] != 0)
        return m_vctBarSlots[nSlot] - 1;
    m_vctBarSlots[nSlot] = static_cast<std::uint32_t>(m_dequeBars.size() + 1);
    // The job makes one bar of each distinct number: the part keeps a number once.
    const CTVector<long>& vctNumbers = piece.GetOptimNumbers();
    std::uint32_t nBars = 1;
    if (vctNumbers.size() > 1) {
        std::vector<long> vctDistinct(vctNumbers.begin(), vctNumbers.end());
        std::sort(vctDistinct.begin(), vctDistinct.end());
        nBars = static_cast<std::uint32_t>(std::unique(vctDistinct.begin(), vctDistinct.end()) - vctDistinct.begin());
    }
    m_dequeBars.push_back({lID, &piece, nBars, eNoMacro, true});
    m_lBarsConsidered += nBars;
    return m_dequeBars.size() - 1;
}

void CTarmexJobSummary::LeaveOut(size_t nBar, const CPbzWorkPiece& piece, ELeftOut eCause)
{
    SBar& bar = m_dequeBars[nBar];
    // A record the writer left out stands for its group only while that is why the bar is out.
    if (IsRecordCause(static_cast<ELeftOut>(bar.eCause)) && !IsRecordCause(eCause))
        m_mapRecords.erase(nBar);
    bar.bLeftOut = true;
    bar.eCause = static_cast<std::uint8_t>(eCause);
    bar.pPiece = &piece;
}

long CTarmexJobSummary::CountOf(size_t nBar) const
{
    const SBar& bar = m_dequeBars[nBar];
    if (!IsRecordCause(static_cast<ELeftOut>(bar.eCause)))
        return static_cast<long>(bar.nBars);
    long lCount = 0;
    for (const auto& [key, lBars] : m_mapRecords.at(nBar).mapCounts)
        lCount += lBars;
    return lCount;
}

CString CTarmexJobSummary::BarName(size_t nBar) const
{
    const SBar& bar = m_dequeBars[nBar];
    const CPbzWorkPiece& piece = *bar.pPiece;
    CString strDetail;
    switch (static_cast<ELeftOut>(bar.eCause)) {
    case eNoClampingRow:
        strDetail = L"article " + BoundedText(piece.GetArticle()) + L", profile type " + ToString(piece.GetProfileType());
        break;
    case eHeadOrAngleFault:
    case eNoMachiningLine:
        strDetail = BoundedText(piece.GetArticle()) + L": " + m_mapRecords.at(nBar).strFault;
        break;
    default:
        strDetail = BoundedText(piece.GetArticle());
        break;
    }
    return L"piece " + ToString(piece.GetID()) + L" " + QuotedText(piece.GetProfileName()) + L" (" + strDetail + L")";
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

void CTarmexJobSummary::RecordLeftOut(const CPbzWorkPiece* pPiece, const CTarmexHead& head, const CString& strFault,
                                      long lRecord, ELeftOut eCause)
{
    if (!pPiece)
        return;
    // The job writes a group larger than a head line counts as several records, so a repetition out of
    // range is a head fault like any other.
    const size_t nBar = Bar(*pPiece);
    // A bar whose records were left out for two causes is told under the first; its count holds them all.
    const bool bOtherRecordCause = IsRecordCause(static_cast<ELeftOut>(m_dequeBars[nBar].eCause)) &&
                                   m_dequeBars[nBar].eCause != eCause && m_dequeBars[nBar].bLeftOut;
    SRecord& record = m_mapRecords[nBar];
    record.mapCounts[{head.GetOptimizeNumber(), lRecord}] = std::max(1L, head.GetRepetition());
    if (bOtherRecordCause)
        return;
    record.strFault = strFault;
    LeaveOut(nBar, *pPiece, eCause);
}

void CTarmexJobSummary::RecordWithoutMachiningLine(const CPbzWorkPiece* pPiece, const CTarmexHead& head, const CString& strWhy)
{
    m_lBarsWithoutMachiningLine += std::max(1L, head.GetRepetition());
    if (pPiece && m_vctWithoutMachiningLine.size() < s_nNamed &&
        std::none_of(m_vctWithoutMachiningLine.begin(), m_vctWithoutMachiningLine.end(),
                     [&](const auto& named) { return named.first->GetID() == pPiece->GetID(); }))
        m_vctWithoutMachiningLine.emplace_back(pPiece, strWhy);
}

// Workings ---------------------------------------------------------------------------------------------

CTarmexJobSummary::SWorkingType& CTarmexJobSummary::WorkingType(const CPbzWorking& working)
{
    return m_mapWorkingTypes[{static_cast<long>(working.GetWorkingSort()), static_cast<long>(working.GetWorkingType())}];
}

void CTarmexJobSummary::NameWorkingType(const wchar_t* pszName)
{
    if (m_pStartedWorking)
        m_mapTypeNames.try_emplace({static_cast<long>(m_pStartedWorking->GetWorkingSort()),
                                    static_cast<long>(m_pStartedWorking->GetWorkingType())},
                                   pszName);
}

CString CTarmexJobSummary::WorkingTypeName(long lSort, long lType) const
{
    const auto it = m_mapTypeNames.find({lSort, lType});
    return it != m_mapTypeNames.end() ? CString(it->second) : GetWorkingTypeName(lType);
}

void CTarmexJobSummary::WorkingStarted(const CPbzWorking& working)
{
    const auto it = m_mapWorkingTypes.find({static_cast<long>(working.GetWorkingSort()), static_cast<long>(working.GetWorkingType())});
    m_pStartedType = it == m_mapWorkingTypes.end() ? nullptr : &it->second;
    m_pStartedWorking = &working;
    ++m_lWorkingsStarted;
}

bool CTarmexJobSummary::WantsRuleKey() const
{
    constexpr long s_lKeyTextsPerType = 16;
    if (m_vctPendingKeys.size() >= s_nNamedKeys)
        return false;
    return !m_pStartedType || (m_pStartedType->nKeys < s_nNamed && m_pStartedType->lKeyTexts < s_lKeyTextsPerType);
}

void CTarmexJobSummary::NoRuleRow(size_t nKeyID)
{
    m_bPendingKeyMissed = true;
    // A working misses few keys: a walk over them is cheaper than a set's nodes.
    if (std::find(m_vctPendingKeyIDs.begin(), m_vctPendingKeyIDs.end(), nKeyID) == m_vctPendingKeyIDs.end())
        m_vctPendingKeyIDs.push_back(nKeyID);
}

void CTarmexJobSummary::NoRuleRow(const CString& strKey, size_t nKeyID)
{
    NoRuleRow(nKeyID);
    ++m_lPendingKeyTexts;
    // A lookup outside any dispatch (a test driving a working itself) must not grow the list.
    if (m_vctPendingKeys.size() < s_nNamedKeys &&
        std::find(m_vctPendingKeys.begin(), m_vctPendingKeys.end(), strKey) == m_vctPendingKeys.end())
        m_vctPendingKeys.push_back(strKey);
}

void CTarmexJobSummary::UnknownWorkingType(const CPbzWorking& working)
{
    SWorkingType& type = WorkingType(working);
    ++type.lCount;
    type.bUnknown = true;
    if (!type.pFirstPiece)
        type.pFirstPiece = working.GetWorkPiece();
    ForgetPending();
}

void CTarmexJobSummary::ForgetPending()
{
    m_vctPendingKeys.clear();
    m_vctPendingCauses.clear();
    m_bPendingCauseFirst = false;
    m_pStartedType = nullptr;
    m_pStartedWorking = nullptr;
    m_lPendingKeyTexts = 0;
    m_bPendingKeyMissed = false;
    m_vctPendingKeyIDs.clear();
}

void CTarmexJobSummary::LoseMacros(LostMacrosByType& map, const CPbzWorkPiece& piece, const SCause& cause, long lMacros)
{
    if (!m_pStartedWorking)
        return;
    SLostMacros& macros = map[{static_cast<long>(m_pStartedWorking->GetWorkingSort()),
                               static_cast<long>(m_pStartedWorking->GetWorkingType())}];
    macros.lCount += lMacros;
    if (cause.eCause == eCauseMeasureRefused && cause.al[0] > 0)
        macros.setRows.insert(cause.al[0]);
    const auto itSame = std::find_if(macros.vctFirst.begin(), macros.vctFirst.end(), [&](const SLostMacro& lost) {
        return lost.lWorking == m_lWorkingsStarted && IsSameCause(lost.cause, cause);
    });
    if (itSame != macros.vctFirst.end()) {
        itSame->lMacros += lMacros;
        Cause(cause);
        return;
    }
    // The line names so many different bars: in a large order the user looks for how far the loss
    // reaches, so a loss on a bar already named is no entry of its own. A rule row's fault is named with
    // the rows at fault; a bar's further measures off it are named with its entry, as they tell together
    // how the bar is too short for the layout.
    const auto itBar = std::find_if(macros.vctFirst.begin(), macros.vctFirst.end(),
                                    [&](const SLostMacro& lost) { return lost.pPiece->GetID() == piece.GetID(); });
    if (itBar == macros.vctFirst.end()) {
        if (macros.vctFirst.size() < s_nNamed)
            macros.vctFirst.push_back({&piece, m_lWorkingsStarted, cause, lMacros, {}, false});
        else
            macros.bUnnamed = true;
    } else if (cause.eCause == eCauseMacroOffBar && itBar->cause.eCause == eCauseMacroOffBar) {
        itBar->lMacros += lMacros;
        const bool bNamed = itBar->cause.dValue == cause.dValue ||
                            std::find(itBar->vctMoreValues.begin(), itBar->vctMoreValues.end(), cause.dValue) !=
                                itBar->vctMoreValues.end();
        if (!bNamed && itBar->vctMoreValues.size() + 1 < s_nNamed)
            itBar->vctMoreValues.push_back(cause.dValue);
        else if (!bNamed)
            itBar->bMoreValues = true;
    } else {
        macros.bUnnamed = true;
    }
    Cause(cause);
}

void CTarmexJobSummary::MacroLeftOut(const CPbzWorkPiece& piece, double dMeasure)
{
    SCause cause;
    cause.eCause = eCauseMacroOffBar;
    cause.dValue = dMeasure;
    cause.al[0] = std::lround(piece.GetLength() * 10.0);
    LoseMacros(m_mapMacrosOffBar, piece, cause, 1);
}

void CTarmexJobSummary::MacrosLostToRuleRow(const CPbzWorkPiece& piece, const SCause& cause, long lMacros)
{
    LoseMacros(m_mapMacrosLostToRuleRows, piece, cause, lMacros);
}

void CTarmexJobSummary::MeasureBeyondMacro(const CPbzWorkPiece& piece, long lRow, long lMacro, long lQuantity,
                                           long lIndex, const CString& strFormula)
{
    if (!m_pStartedWorking)
        return;
    SRuleRowFault& measure = m_mapMeasuresBeyond[{static_cast<long>(m_pStartedWorking->GetWorkingSort()),
                                                  static_cast<long>(m_pStartedWorking->GetWorkingType()), lMacro, lIndex}];
    if (measure.lCount == 0) {
        measure.lQuantity = lQuantity;
        measure.pszFormula = KeepText(strFormula);
    }
    measure.Add(piece, lRow);
}

long CTarmexJobSummary::GetMeasuresBeyondMacros() const
{
    long lCount = 0;
    for (const auto& [key, measure] : m_mapMeasuresBeyond)
        lCount += measure.lCount;
    return lCount;
}

void CTarmexJobSummary::MacroWithoutMeasures(const CPbzWorkPiece& piece, long lRow, long lMacro, long lTable)
{
    if (!m_pStartedWorking)
        return;
    m_mapMacrosUnmeasured[{static_cast<long>(m_pStartedWorking->GetWorkingSort()),
                           static_cast<long>(m_pStartedWorking->GetWorkingType()), lMacro, lTable}]
        .Add(piece, lRow);
}

long CTarmexJobSummary::GetMacrosWithoutMeasures() const
{
    long lCount = 0;
    for (const auto& [key, macro] : m_mapMacrosUnmeasured)
        lCount += macro.lCount;
    return lCount;
}

void CTarmexJobSummary::SRuleRowFault::Add(const CPbzWorkPiece& piece, long lRow)
{
    ++lCount;
    setRows.insert(lRow);
    for (const CPbzWorkPiece*& pPiece : apPieces) {
        if (pPiece && pPiece->GetID() == piece.GetID())
            return;
        if (!pPiece) {
            pPiece = &piece;
            return;
        }
    }
}

CString CTarmexJobSummary::SRuleRowFault::RowsText() const
{
    return RowNumbersText(setRows, true);
}

CString CTarmexJobSummary::SRuleRowFault::PiecesText() const
{
    CString str;
    for (const CPbzWorkPiece* pPiece : apPieces) {
        if (pPiece)
            str += (str.IsEmpty() ? L"" : L", ") + CString(L"piece ") + ToString(pPiece->GetID()) + L" " +
                   QuotedText(pPiece->GetProfileName());
    }
    return str;
}

CString CTarmexJobSummary::RuleRowText(long lCurrentNr, long lPlace)
{
    if (lCurrentNr > 0)
        return L"rule row " + ToString(lCurrentNr);
    if (lPlace < 0)
        return L"the window-fittings Workings row of ID " + ToString(-lPlace);
    return L"its key's rule row " + ToString(lPlace);
}

long CTarmexJobSummary::CountLost(const LostMacrosByType& map)
{
    long lCount = 0;
    for (const auto& [key, macros] : map)
        lCount += macros.lCount;
    return lCount;
}

long CTarmexJobSummary::GetMacrosLeftOut() const
{
    return CountLost(m_mapMacrosOffBar);
}

long CTarmexJobSummary::GetMacrosLostToRuleRows() const
{
    return CountLost(m_mapMacrosLostToRuleRows);
}

void CTarmexJobSummary::Cause(const SCause& cause)
{
    if (!m_pStartedWorking)
        return;
    // A helper that refused is named only when it did not say why itself.
    if (cause.eCause == eCauseFittingHelper && !m_vctPendingCauses.empty())
        return;
    if (m_vctPendingKeys.empty() && !m_bPendingKeyMissed)
        m_bPendingCauseFirst = true;
    AddCause(m_vctPendingCauses, {cause, {}, false});
}

bool CTarmexJobSummary::IsSameRowFault(const SCause& a, const SCause& b)
{
    if (a.eCause != eCauseMeasureRefused || b.eCause != eCauseMeasureRefused ||
        !std::equal(std::begin(a.al), std::end(a.al), std::begin(b.al)))
        return false;
    return a.pszName == b.pszName || (a.pszName && b.pszName && std::wcscmp(a.pszName, b.pszName) == 0);
}

void CTarmexJobSummary::AddCause(std::vector<SNamedCause>& vctCauses, const SNamedCause& named)
{
    for (SNamedCause& entry : vctCauses) {
        if (IsSameCause(entry.cause, named.cause))
            return;
        if (!IsSameRowFault(entry.cause, named.cause))
            continue;
        // The row is one cause: the values its measure came out on other bars join its entry.
        std::vector<double> vctValues{named.cause.dValue};
        vctValues.insert(vctValues.end(), named.vctMoreValues.begin(), named.vctMoreValues.end());
        for (double dValue : vctValues) {
            if (dValue == entry.cause.dValue ||
                std::find(entry.vctMoreValues.begin(), entry.vctMoreValues.end(), dValue) != entry.vctMoreValues.end())
                continue;
            if (entry.vctMoreValues.size() + 1 < s_nNamed)
                entry.vctMoreValues.push_back(dValue);
            else
                entry.bMoreValues = true;
        }
        entry.bMoreValues = entry.bMoreValues || named.bMoreValues;
        return;
    }
    if (vctCauses.size() < s_nNamed)
        vctCauses.push_back(named);
}

void CTarmexJobSummary::CauseAlone(const SCause& cause)
{
    if (!m_pStartedWorking)
        return;
    m_vctPendingCauses.clear();
    m_bPendingCauseFirst = false;
    Cause(cause);
}

void CTarmexJobSummary::Condition(const wchar_t* pszCondition, std::initializer_list<long> values, double dValue,
                                  const CPbzProfile* pProfile, const CPbzFittingPart* pFittingPart)
{
    if (!m_pStartedWorking)
        return;
    SCause cause;
    cause.pszName = pszCondition;
    std::copy_n(values.begin(), std::min<size_t>(values.size(), std::size(cause.al)), cause.al);
    cause.dValue = dValue;
    cause.pProfile = pProfile;
    cause.pFittingPart = pFittingPart;
    Cause(cause);
}

CString CTarmexJobSummary::GetPendingCauses() const
{
    CString strText = CausesText(m_vctPendingKeys, static_cast<long>(m_vctPendingKeyIDs.size()), m_bPendingKeyMissed,
                                 m_vctPendingCauses, m_bPendingCauseFirst);
    // Without the "; " that joins the causes to the working's name.
    return strText.Mid(2);
}

CTarmexJobSummary::SCauseGroup& CTarmexJobSummary::GroupOf(SWorkingType& type) const
{
    // What stopped the working first: its first cause where one came before any missed key (a working that
    // reported nothing has its own conditions as its one cause), else the key it missed.
    const SCause* pFirst = m_bPendingCauseFirst || !m_bPendingKeyMissed ? &m_vctPendingCauses.front().cause : nullptr;
    const auto sameName = [](const wchar_t* a, const wchar_t* b) { return a == b || (a && b && std::wcscmp(a, b) == 0); };
    for (SCauseGroup& group : type.vctGroups) {
        if (group.bOther)
            return group;
        const SCause* pGroupFirst = group.bCauseFirst || !group.bKeyMissed ? &group.vctCauses.front().cause : nullptr;
        if (!pFirst || !pGroupFirst) {
            if (pFirst == pGroupFirst)
                return group;
            continue;
        }
        // The same cause whatever numbers it names: one condition met at many joints is one group.
        if (pFirst->eCause == pGroupFirst->eCause && sameName(pFirst->pszName, pGroupFirst->pszName))
            return group;
    }
    SCauseGroup& group = type.vctGroups.emplace_back();
    group.bCauseFirst = m_bPendingCauseFirst;
    group.bOther = type.vctGroups.size() > s_nGroups;
    return group;
}

void CTarmexJobSummary::WorkingDone(const CPbzWorking& working, const CTVector<CTarmexMacro>& vctMacros)
{
    const bool bMadeMacro =
        std::any_of(vctMacros.begin(), vctMacros.end(), [](const CTarmexMacro& macro) { return !macro.IsComment(); });
    if (!bMadeMacro) {
        SWorkingType& type = WorkingType(working);
        ++type.lCount;
        if (!type.pFirstPiece)
            type.pFirstPiece = working.GetWorkPiece();
        type.lKeyTexts += m_lPendingKeyTexts;
        // A working that reported nothing ran, yet its own conditions left it without a rule to apply.
        if (!m_bPendingKeyMissed && m_vctPendingCauses.empty())
            m_vctPendingCauses.push_back({});
        SCauseGroup& group = GroupOf(type);
        ++group.lCount;
        if (!group.pFirstPiece)
            group.pFirstPiece = working.GetWorkPiece();
        group.bKeyMissed = group.bKeyMissed || m_bPendingKeyMissed;
        for (const CString& strKey : m_vctPendingKeys) {
            if (group.vctKeys.size() < s_nNamed && std::find(group.vctKeys.begin(), group.vctKeys.end(), strKey) == group.vctKeys.end()) {
                group.vctKeys.push_back(strKey);
                ++type.nKeys;
            }
        }
        group.setKeyIDs.insert(m_vctPendingKeyIDs.begin(), m_vctPendingKeyIDs.end());
        for (const SNamedCause& cause : m_vctPendingCauses)
            AddCause(group.vctCauses, cause);
    }
    ForgetPending();
}

// Causes -----------------------------------------------------------------------------------------------

namespace {

// By reference: the causes of every working that made nothing are compared by article, bar after bar.
const CString& NoArticle()
{
    static const CString s_strNone(L"?");
    return s_strNone;
}

const CString& ArticleOf(const CPbzProfile* pProfile)
{
    return pProfile ? pProfile->GetArticle() : NoArticle();
}

const CString& ArticleOf(const CPbzFittingPart* pPart)
{
    return pPart ? pPart->GetArticle() : NoArticle();
}

// The door-fitting rules of a work type live in WorkType<n>, split into WorkType<n>A and WorkType<n>B
// for the work types whose rows carry more than one table holds.
CString DoorRuleTables(long lWorkType)
{
    constexpr long s_alSplit[] = {1, 4, 5, 6, 9, 10, 11, 16, 18, 21};
    const CString strTable = L"WorkType" + ToString(lWorkType);
    if (std::find(std::begin(s_alSplit), std::end(s_alSplit), lWorkType) != std::end(s_alSplit))
        return strTable + L"A/" + strTable + L"B";
    return strTable;
}

// A condition's literal with its placeholders filled in: {0}..{3}, {v}, {p}, {f}.
CString ConditionText(const CTarmexJobSummary::SCause& cause)
{
    CString str;
    for (const wchar_t* p = cause.pszName; *p; ++p) {
        if (*p == L'{' && p[1] && p[2] == L'}') {
            const wchar_t c = p[1];
            if (c >= L'0' && c <= L'3') {
                str += ToString(cause.al[c - L'0']);
                p += 2;
                continue;
            }
            if (c == L't') {
                // A criterion or caption is a text number: its words come from the host's table when read.
                str += DbiGetText(cause.al[0]);
                p += 2;
                continue;
            }
            if (c == L'w') {
                str += CString(cause.svWords);
                p += 2;
                continue;
            }
            if (c == L'v' || c == L'p' || c == L'f') {
                str += c == L'v' ? ToString(cause.dValue) : c == L'p' ? BoundedText(ArticleOf(cause.pProfile)) : BoundedText(ArticleOf(cause.pFittingPart));
                p += 2;
                continue;
            }
        }
        str += *p;
    }
    return str;
}

} // namespace

bool CTarmexJobSummary::IsSameCause(const SCause& a, const SCause& b)
{
    if (a.eCause != b.eCause || a.bFlag != b.bFlag || !std::equal(std::begin(a.al), std::end(a.al), std::begin(b.al)) ||
        a.dValue != b.dValue)
        return false;
    const bool bSameName = a.pszName == b.pszName || (a.pszName && b.pszName && std::wcscmp(a.pszName, b.pszName) == 0);
    if (a.pszRows != b.pszRows && (!a.pszRows || !b.pszRows || std::wcscmp(a.pszRows, b.pszRows) != 0))
        return false;
    if (a.svWords != b.svWords)
        return false;
    // Articles compared, not pieces: the same article on a hundred bars is one cause.
    return bSameName && (a.pProfile == b.pProfile || ArticleOf(a.pProfile) == ArticleOf(b.pProfile)) &&
           (a.pFittingPart == b.pFittingPart || ArticleOf(a.pFittingPart) == ArticleOf(b.pFittingPart));
}

CString CTarmexJobSummary::CauseWords(const SCause& cause, const std::vector<double>& vctMoreValues, bool bMoreValues)
{
    const CString strName = cause.pszName ? CString(cause.pszName) : CString();
    switch (cause.eCause) {
    case eCauseConditions:
        return strName.IsEmpty() ? CString(L"its own conditions did not take the bar")
                                 : L"its own conditions did not take the bar: " + ConditionText(cause);
    case eCauseSystemFamily:
        return L"its own conditions did not take the bar: the system " + ToString(cause.al[0]) + L" is not of the family " +
               strName;
    case eCauseProfileValue:
        return L"its own conditions did not take the bar: the profile value " + strName +
               (cause.pProfile ? L" of " + BoundedText(cause.pProfile->GetArticle()) : CString()) + L" is " + ToString(cause.dValue) +
               (cause.bFlag ? L", the joined profile's " + ToString(cause.al[0]) : CString());
    case eCauseNoFacadeFileRow:
        return L"the facade file has no row for article " + BoundedText(ArticleOf(cause.pProfile)) +
               (cause.al[0] > 0   ? L" and T-cleat type number " + ToString(cause.al[0])
                : cause.al[0] < 0 ? CString(L" (the joint names no T-cleat type number)")
                                  : CString());
    case eCauseNoFittingPart:
        return cause.al[0] == 1 ? CString(L"its fitting part lies in no field") : CString(L"it has no fitting part");
    case eCauseRebateProfile:
        return L"its own conditions did not take the bar: the rebate profile " + BoundedText(ArticleOf(cause.pProfile)) +
               L" has no rebate-profile row for opening direction " + ToString(cause.al[0]) + L" and use case " +
               ToString(cause.al[1]);
    case eCauseFittingHelper:
        return L"its own conditions did not take the bar: the helper of fitting " + BoundedText(ArticleOf(cause.pFittingPart)) +
               L" did not take it";
    case eCauseNoDoorFittingRow:
        return L"no door-fitting rule row in " + DoorRuleTables(cause.al[0]) + L" for article " +
               BoundedText(ArticleOf(cause.pFittingPart)) + L", system " + ToString(cause.al[1]) +
               (cause.bFlag ? L", and door-fitting work type " + ToString(cause.al[0]) +
                                  L" has no criteria rows in the table WorkTypeFilter (rules database PBZ) either: it needs both"
                            : CString());
    case eCauseNoWindowFittingRow:
        return L"no window-fittings catalogue row for article " + BoundedText(ArticleOf(cause.pFittingPart)) + L", working type " +
               ToString(cause.al[0]) + L", profile type " + ToString(cause.al[1]) + L", system " + ToString(cause.al[2]) +
               L", use case " + ToString(cause.al[3]);
    case eCauseMacroNotOnMachine:
        return L"the machine type " + ToString(cause.al[1]) + L" does not take macro " + ToString(cause.al[0]);
    case eCauseMeasureRefused:
        return L"measure " + ToString(cause.al[2]) + L" of " + RuleRowText(cause.al[0], cause.al[3]) + L" (macro " +
               ToString(cause.al[1]) + L")" +
               (cause.pszName ? L" cannot be worked out: " + strName
                              : L" is out of range: " + ValuesText(cause.dValue, vctMoreValues, bMoreValues, L" mm")) +
               (cause.bFlag ? L"; the bar's rule rows after it" + SkippedRowsText(cause) + L" were skipped" : CString());
    case eCauseMacroOffBar:
        return L"its macro was left out: its measure " + ToString(cause.dValue) + L" mm lies off the bar of " +
               ToString(static_cast<double>(cause.al[0]) / 10.0) + L" mm";
    }
    return CString();
}

CString CTarmexJobSummary::SkippedRowsText(const SCause& cause)
{
    return cause.pszRows ? L" (" + CString(cause.pszRows) + L")" : CString();
}

CString CTarmexJobSummary::CausesText(const std::vector<CString>& vctKeys, long lKeys, bool bKeyMissed,
                                      const std::vector<SNamedCause>& vctCauses, bool bCauseFirst)
{
    // Every key missed is named or counted: a rule writer mends them all, not the first few.
    const long lUnnamed = lKeys - static_cast<long>(vctKeys.size());
    CString strKeys;
    // A key quotes the values it was built of (from the project, the host data or the rules): a key of a
    // value a page long is cut, as every quoted text is.
    std::vector<CString> vctShownKeys;
    for (const CString& strKey : vctKeys)
        vctShownKeys.push_back(BoundedText(strKey, s_nShownKeyLength));
    if (!vctKeys.empty())
        strKeys = L"; no rule row for " + JoinNamed(vctShownKeys, 0) +
                  (lUnnamed > 0 ? L" and " + ToString(lUnnamed) + (lUnnamed > 1 ? L" more keys" : L" more key") : CString());
    else if (lKeys > 1)
        strKeys = L"; no rule row for its " + ToString(lKeys) + L" keys";
    else if (bKeyMissed)
        strKeys = L"; no rule row for its key";
    const bool bAnyKey = bKeyMissed || !vctKeys.empty();
    // Several conditions of one working type follow one head: "its own conditions did not take the bar:
    // A; B", not the head again before each.
    static const CString s_strConditionsHead = L"its own conditions did not take the bar: ";
    bool bHeadSaid = false;
    CString strCauses;
    for (const SNamedCause& named : vctCauses) {
        if (bAnyKey && named.cause.eCause == eCauseConditions && !named.cause.pszName)
            continue;
        CString strWords = CauseWords(named.cause, named.vctMoreValues, named.bMoreValues);
        if (strWords.Left(s_strConditionsHead.GetLength()) == s_strConditionsHead) {
            if (bHeadSaid)
                strWords = strWords.Mid(s_strConditionsHead.GetLength());
            bHeadSaid = true;
        }
        strCauses += L"; " + strWords;
    }
    // What stopped the working first leads: a key missed by a retry after that is only its consequence.
    return bCauseFirst && !strCauses.IsEmpty() ? strCauses + strKeys : strKeys + strCauses;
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
    return m_bJobFileNotMade ? 0 : GetBarsKept();
}

long CTarmexJobSummary::GetBarsKept() const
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
    const long lKept = GetBarsKept();
    if (m_bJobFileNotMade && lKept > 0)
        vctLines.push_back(L"Job summary: " + ToString(GetBarsConsidered()) + L" bar(s) considered, 0 written (no job file "
                           L"was made for the " + ToString(lKept) + L" kept), " + ToString(GetBarsConsidered() - lKept) +
                           L" left out.");
    else if (m_bWrittenCannotBeTold)
        vctLines.push_back(L"Job summary: " + ToString(GetBarsConsidered()) + L" bar(s) considered, " + ToString(lKept) +
                           L" kept for the job file, " + ToString(GetBarsConsidered() - lKept) +
                           L" left out; how many of the kept the job file holds cannot be told: the file read back after the "
                           L"filter run or the length split holds other bars than the job wrote.");
    else
        vctLines.push_back(L"Job summary: " + ToString(GetBarsConsidered()) + L" bar(s) considered, " + ToString(lWritten) +
                           L" written, " + ToString(GetBarsConsidered() - lWritten) + L" left out.");
    for (int i = 0; i < eLeftOutCount; ++i) {
        if (vctCounts[i] == 0)
            continue;
        vctLines.push_back(L"  " + ToString(vctCounts[i]) + L" left out " + CauseText(static_cast<ELeftOut>(i)) + L": " +
                           JoinNamed(vctNamed[i], vctCounts[i]));
    }
    if (m_lBarsWithoutMachiningLine > 0) {
        std::vector<CString> vctNames;
        for (const auto& [pPiece, strWhy] : m_vctWithoutMachiningLine)
            vctNames.push_back(L"piece " + ToString(pPiece->GetID()) + L" " + QuotedText(pPiece->GetProfileName()) + L" (" +
                               BoundedText(pPiece->GetArticle()) + L": " + strWhy + L")");
        vctLines.push_back(L"  " + ToString(m_lBarsWithoutMachiningLine) +
                           L" written without any machining line, so the machine machines nothing of them: " +
                           JoinNamed(vctNames, m_lBarsWithoutMachiningLine));
    }
    AddLostMacroLines(vctLines, m_mapMacrosOffBar, L"its measure off the bar");
    AddLostMacroLines(vctLines, m_mapMacrosLostToRuleRows, L"a fault of its rule rows");
    for (const auto& [key, measure] : m_mapMeasuresBeyond) {
        const auto [lSort, lType, lMacro, lIndex] = key;
        vctLines.push_back(L"  " + ToString(measure.lCount) + L" measure(s) left out: " + GetSortName(lSort) +
                           L" working " + ToString(lType) + L" " + QuotedText(WorkingTypeName(lSort, lType)) + L": " +
                           measure.RowsText() + (measure.setRows.size() > 1 ? L" give" : L" gives") + L" macro " +
                           ToString(lMacro) + L" measure " + ToString(lIndex) + L" (\"" + measure.pszFormula +
                           L"\"), but the macro takes " + ToString(measure.lQuantity) +
                           L" measure(s) (QuantityMasses of the macro-number tables), so it is made without it (" +
                           (measure.lCount > 1 ? L"first on " : L"on ") + measure.PiecesText() + L")");
    }
    for (const auto& [key, macro] : m_mapMacrosUnmeasured) {
        const auto [lSort, lType, lMacro, lTable] = key;
        vctLines.push_back(L"  " + ToString(macro.lCount) + L" macro(s) written without measures: " + GetSortName(lSort) +
                           L" working " + ToString(lType) + L" " + QuotedText(WorkingTypeName(lSort, lType)) + L": " +
                           macro.RowsText() + (macro.setRows.size() > 1 ? L" name" : L" names") + L" macro " +
                           ToString(lMacro) + L" (table " + ToString(lTable) +
                           L"), which neither macro-number table holds, so the machine gets it without measures (" +
                           (macro.lCount > 1 ? L"first on " : L"on ") + macro.PiecesText() +
                           L"): give the macro its row in the customer's macro-number table, or the rule row a macro "
                           L"the tables hold");
    }
    AddNoteLines(vctLines);
    if (m_lBarsInOnePass > 0)
        vctLines.push_back(L"  " + ToString(m_lBarsInOnePass) + L" bar(s) longer than the standing length of " +
                           ToString(m_dStandingLength) + L" mm went out in one pass, not split: every macro of theirs lies "
                           L"in the bar's first half");
    if (!m_setNamesLosingLetters.empty()) {
        const size_t nNames = m_setNamesLosingLetters.size();
        const CString strWritten(FromSystemCodePage(ToSystemCodePage(std::wstring_view(m_strFirstNameLosingLettersWritten.Str()))));
        vctLines.push_back(L"  " + ToString(static_cast<long>(nNames)) +
                           L" name(s) hold letters that the job file's code page (Windows-1252) lacks, or control characters" +
                           (m_bNamesLosingBytes ? CString(L", or bytes that are no UTF-8 and no letter of the code page")
                                                : CString()) +
                           L", and are written with \"?\" in their place: " + QuotedText(m_strFirstNameLosingLetters) + L" as " +
                           QuotedText(strWritten) + (nNames > 1 ? CString(L", ...") : CString()));
    }
    AddCutTextLines(vctLines);
    if (!m_mapWorkingTypes.empty())
        AddNoMacroLines(vctLines);
    // The lines quote the project's and the host data's texts, which may hold what a terminal takes for
    // a command (ESC, a line break, a bidirectional mark): shown escaped, never run.
    for (CString& strLine : vctLines)
        strLine = EscapeControlTextKeepingBackslashes(strLine);
    return vctLines;
}

void CTarmexJobSummary::TextWrittenWithQuestionMarks(const CString& strGiven, const CString& strWritten)
{
    const std::wstring& str = strWritten.Str();
    m_bNamesLosingBytes = m_bNamesLosingBytes ||
                          std::any_of(str.begin(), str.end(), [](wchar_t ch) { return IsKeptByte(ch) && ToSystemCodePage(ch) == '?'; });
    if (m_setNamesLosingLetters.insert(strGiven).second && m_setNamesLosingLetters.size() == 1) {
        m_strFirstNameLosingLetters = strGiven;
        m_strFirstNameLosingLettersWritten = strWritten;
    }
}

void CTarmexJobSummary::TextCutToField(const wchar_t* pszField, int iWidth, const CString& strGiven,
                                       const CString& strWritten, const CPbzWorkPiece* pPiece)
{
    auto it = std::find_if(m_vctCutTexts.begin(), m_vctCutTexts.end(), [&](const SCutTexts& cut) {
        return cut.iWidth == iWidth && std::wcscmp(cut.pszField, pszField) == 0;
    });
    if (it == m_vctCutTexts.end())
        it = m_vctCutTexts.insert(m_vctCutTexts.end(), SCutTexts{pszField, iWidth, {}, {}});
    if (it->setTexts.insert(std::hash<CString>()(strGiven)).second && it->vctNamed.size() < s_nNotesPerKind)
        it->vctNamed.push_back({strGiven, strWritten, pPiece});
}

void CTarmexJobSummary::AddCutTextLines(std::vector<CString>& vctLines) const
{
    // A field cuts what does not fit, so the machine may take one article, job or name for another: each
    // cut is told with what the file holds.
    for (const SCutTexts& cut : m_vctCutTexts) {
        // The job id and an item id stand on every bar of the job or item: no one bar is theirs to name.
        const bool bOfBar = std::wcscmp(cut.pszField, CTarmexHead::s_pszObjectField) != 0 &&
                            std::wcscmp(cut.pszField, CTarmexHead::s_pszItemField) != 0;
        CString strLine = L"  " + ToString(static_cast<long>(cut.setTexts.size())) + L" " + cut.pszField +
                          L"(s) are longer than the " + ToString(static_cast<long>(cut.iWidth)) +
                          L" characters the job file's head line holds of them and stand in it cut: ";
        for (size_t i = 0; i < cut.vctNamed.size(); ++i) {
            const SCutTexts::SNamed& named = cut.vctNamed[i];
            const CString strHeld(FromSystemCodePage(ToSystemCodePage(std::wstring_view(named.strWritten.Str()))));
            strLine += (i == 0 ? L"" : L", ") + QuotedText(named.strGiven) + L" as " + QuotedText(strHeld);
            // A bar's own name needs no bar beside it.
            if (bOfBar && named.pPiece && named.pPiece->GetProfileName() != named.strGiven)
                strLine += L" (piece " + ToString(named.pPiece->GetID()) + L" " + QuotedText(named.pPiece->GetProfileName()) + L")";
        }
        if (cut.setTexts.size() > cut.vctNamed.size())
            strLine += L" and " + ToString(static_cast<long>(cut.setTexts.size() - cut.vctNamed.size())) + L" more";
        vctLines.push_back(strLine);
    }
}

void CTarmexJobSummary::AddNoMacroLines(std::vector<CString>& vctLines) const
{
    vctLines.push_back(L"Workings that made no machining macro:");
    // In an order of thousands of copies the user looks for the bar, not only the working.
    const auto FirstBar = [](long lCount, const CPbzWorkPiece* pPiece) {
        return pPiece ? (lCount > 1 ? L" (first on piece " : L" (on piece ") + ToString(pPiece->GetID()) + L" " +
                            QuotedText(pPiece->GetProfileName()) + L")"
                      : CString();
    };
    for (const auto& [key, type] : m_mapWorkingTypes) {
        const auto [lSort, lType] = key;
        const CString strWorking = CString(L" x ") + GetSortName(lSort) + L" working " + ToString(lType);
        if (type.bUnknown) {
            vctLines.push_back(L"  " + ToString(type.lCount) + strWorking + FirstBar(type.lCount, type.pFirstPiece) +
                               L": no machining class for this sort and type");
            continue;
        }
        // A line per cause, each with its own count and first bar.
        for (const SCauseGroup& group : type.vctGroups) {
            vctLines.push_back(L"  " + ToString(group.lCount) + strWorking + L" " + QuotedText(WorkingTypeName(lSort, lType)) +
                               (group.bOther ? CString(L" for other causes") : CString()) +
                               FirstBar(group.lCount, group.pFirstPiece) +
                               CausesText(group.vctKeys, static_cast<long>(group.setKeyIDs.size()), group.bKeyMissed,
                                          group.vctCauses, group.bCauseFirst));
        }
    }
}

void CTarmexJobSummary::AddNoteLines(std::vector<CString>& vctLines) const
{
    const std::vector<std::pair<size_t, std::uint32_t>> vctPlaces = ToldNotePlaces();
    const std::vector<SNoteBars> vctBars = NoteBars(vctPlaces);
    const auto PieceText = [&](size_t nBar) {
        const CPbzWorkPiece& piece = *m_dequeBars[nBar].pPiece;
        return L"piece " + ToString(piece.GetID()) + L" " + QuotedText(piece.GetProfileName());
    };
    // " (on 4 bars, first on piece 3 "Rahmen"; 2 of them left out without any machining macro: piece 8
    // "Flügel", piece 9 "Flügel")": a bar the note's fault cost every macro is named with it, so that an
    // order that goes out short says why.
    const auto BarsText = [&](const SNoteBars& bars) {
        const CString strLeftOut = CString(L"left out ") + CauseText(eNoMacro);
        if (bars.lBars == 1)
            return L" (on " + PieceText(bars.nFirstBar) + (bars.lLeftOut > 0 ? L", " + strLeftOut : CString()) + L")";
        CString str = L" (on " + ToString(bars.lBars) + L" bars, first on " + PieceText(bars.nFirstBar);
        if (bars.lLeftOut > 0) {
            str += L"; " + ToString(bars.lLeftOut) + L" of them " + strLeftOut + L": ";
            for (size_t i = 0; i < bars.vctLeftOut.size(); ++i)
                str += (i > 0 ? L", " : L"") + PieceText(bars.vctLeftOut[i]);
            if (bars.lLeftOut > static_cast<long>(bars.vctLeftOut.size()))
                str += L", ...";
        }
        return str + L")";
    };
    // The notes of a kind in the order first met; the kinds so too.
    std::vector<std::vector<std::uint32_t>> vctByKind(m_vctNotes.size());
    for (std::uint32_t nNote = 0; nNote < m_vctNotes.size(); ++nNote) {
        if (vctBars[nNote].lBars > 0)
            vctByKind[m_vctNotes[nNote].nKind].push_back(nNote);
    }
    for (const std::vector<std::uint32_t>& vctKind : vctByKind) {
        for (size_t i = 0; i < vctKind.size() && i < s_nNotesPerKind; ++i) {
            const SNote& note = m_vctNotes[vctKind[i]];
            // What the working did, in its place in the words.
            CString strWords(note.pszWords);
            if (note.pszSo)
                strWords.Replace(L"{s}", note.pszSo);
            SCause cause;
            cause.pszName = strWords.GetString();
            std::copy(note.al.begin(), note.al.end(), cause.al);
            cause.svWords = note.svText;
            vctLines.push_back(L"  note: " + ConditionText(cause) + BarsText(vctBars[vctKind[i]]));
        }
        if (vctKind.size() <= s_nNotesPerKind)
            continue;
        // One fault of the host data met with many values (a number missing per bar) is one line more,
        // not a line per value: its bars are counted once each.
        std::vector<bool> vctRest(m_vctNotes.size(), false);
        for (size_t i = s_nNotesPerKind; i < vctKind.size(); ++i)
            vctRest[vctKind[i]] = true;
        const long lMore = static_cast<long>(vctKind.size() - s_nNotesPerKind);
        vctLines.push_back(L"  note: and " + ToString(lMore) + (lMore > 1 ? L" more notes" : L" more note") +
                           L" like the one above, each for other values" + BarsText(BarsOf(vctPlaces, vctRest)));
    }
}

void CTarmexJobSummary::AddLostMacroLines(std::vector<CString>& vctLines, const LostMacrosByType& map,
                                          const wchar_t* pszWhy) const
{
    for (const auto& [key, macros] : map) {
        const auto [lSort, lType] = key;
        // An off-bar measure is told by its value first; a rule row's fault by its bar first, as its words
        // may hold commas of their own, one entry from the next parted by "; ".
        CString strFirst;
        for (const SLostMacro& lost : macros.vctFirst) {
            const CPbzWorkPiece& piece = *lost.pPiece;
            const CString strPiece = L"piece " + ToString(piece.GetID()) + L" " + QuotedText(piece.GetProfileName()) + L" (" +
                                     BoundedText(piece.GetArticle());
            const CString strMacros = lost.lMacros > 1 ? L" (" + ToString(lost.lMacros) + L" macros)" : CString();
            if (lost.cause.eCause == eCauseMacroOffBar) {
                // "80 mm and -10 mm on", "80 mm, -10 mm, 95 mm and more on"
                CString strValues = ToString(lost.cause.dValue) + L" mm";
                for (size_t k = 0; k < lost.vctMoreValues.size(); ++k)
                    strValues += (k + 1 == lost.vctMoreValues.size() && !lost.bMoreValues ? L" and " : L", ") +
                                 ToString(lost.vctMoreValues[k]) + L" mm";
                if (lost.bMoreValues)
                    strValues += L" and more";
                strFirst += (strFirst.IsEmpty() ? L"" : L", ") + strValues + L" on " + strPiece + L", " +
                            ToString(piece.GetLength()) + L" mm long)" + strMacros;
                continue;
            }
            SCause row = lost.cause;
            row.bFlag = false;
            strFirst += (strFirst.IsEmpty() ? L"" : L"; ") + strPiece + L"): " + CauseWords(row) +
                        (lost.cause.bFlag ? L", the rule rows after it" + SkippedRowsText(lost.cause) + L" skipped" : CString()) +
                        strMacros;
        }
        if (macros.bUnnamed)
            strFirst += macros.vctFirst.front().cause.eCause == eCauseMacroOffBar ? L", ..." : L"; ...";
        // Several rows of one working type at fault: each is named, so that none is mended and another missed.
        if (macros.setRows.size() > 1)
            strFirst += L"; " + ToString(static_cast<long>(macros.setRows.size())) + L" rule rows at fault: " +
                        RowNumbersText(macros.setRows, false);
        vctLines.push_back(L"  " + ToString(macros.lCount) + L" macro(s) left out: " + GetSortName(lSort) + L" working " +
                           ToString(lType) + L" " + QuotedText(WorkingTypeName(lSort, lType)) + L", " + pszWhy + L": " + strFirst);
    }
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
