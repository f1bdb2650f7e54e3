#include "job/TarmexJobData.h"

#include "afx/StdioFile.h"
#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "eav/DataTransfer.h"
#include "eav/EavPbzMessageHandling.h"
#include "eav/EavSettings.h"
#include "eav/EavTracer.h"
#include "eav/Texts.h"
#include "host/Item.h"
#include "host/OptFacade.h"
#include "job/PbzAluCreator.h"
#include "job/TarmexLineWriter.h"
#include "pbz/PbzSetting2.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexSettings.h"
#include "rulesdb/TarmexSettingsData.h"
#include "working/TarmexJobSummary.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <functional>
#include <stdexcept>
#include <string_view>

static const wchar_t* const s_pszSource = L".\\TarmexJobData.cpp";

namespace {

// The most bars and macro lines one message lists; the rest are counted.
constexpr size_t s_nMaxListedFaults = 30;

void HashInto(std::uint64_t& ullHash, std::uint64_t ullValue)
{
    ullHash ^= ullValue + 0x9E3779B97F4A7C15ull + (ullHash << 6) + (ullHash >> 2);
}

void HashInto(std::uint64_t& ullHash, const CString& str) { HashInto(ullHash, std::hash<CString>()(str)); }

void HashInto(std::uint64_t& ullHash, double d)
{
    // Summarize compares exactly; 0.0 and -0.0 are equal there and must hash alike.
    HashInto(ullHash, std::bit_cast<std::uint64_t>(d + 0.0));
}

} // namespace

CTarmexJobData::CTarmexJobData()
{
    ReadOptions();
}

CTarmexJobData::~CTarmexJobData() = default;

void CTarmexJobData::ReadOptions()
{
    long lWorkingInfo = 0;
    try {
        CPbzSetting2 setting(EavSettings::GetCompanyPath() + L"\\PbzAddin", false);
        lWorkingInfo = setting.GetValueAsLong(L"PbzBearbeitungInfo", false, 0);
    } catch (CEavException&) {
        CEavTracer::GetObjectW().Trace(L"error GetValueAsLong  PbzBearbeitungInfo", s_pszSource, __LINE__);
        lWorkingInfo = 0;
    }
    m_bWithExWorkInfo = lWorkingInfo == 1;

    EavCatchChain(s_pszSource, __LINE__, [&] {
        CTarmexSettings* pSettings = CTarmexDBHandling::GetObjectTarmexSettings();
        const CTarmexSettingsData row = pSettings->GetData(pSettings->GetTarmexTextNr());
        m_bWithRepetition = row.GetRepetition();
        m_lRepOption = row.GetRepOption();
        m_lInvalidTablesOption = row.GetInvalidTablesOption();
    });
}

CTVector<CTarmexPartData>& CTarmexJobData::GetParts()
{
    m_bIndexValid = false;
    return m_vctParts;
}

// Indexes -------------------------------------------------------------------------------------------------

std::uint64_t CTarmexJobData::SummarizeKey(const CTarmexPartData& part) const
{
    const CTarmexHead& head = part.Head();
    std::uint64_t ullHash = 0;
    if (m_lRepOption == eRepItemAndObject)
        HashInto(ullHash, head.GetItem());
    if (m_lRepOption == eRepItemAndObject || m_lRepOption == eRepObject)
        HashInto(ullHash, head.GetObjectW());
    HashInto(ullHash, static_cast<std::uint64_t>(head.GetLength()));
    HashInto(ullHash, head.GetArticleNumber());
    HashInto(ullHash, static_cast<std::uint64_t>(head.GetFixingPosition()));
    for (double d : {head.GetLocation1(), head.GetLocation2(), head.GetLocation3(), head.GetLocation4()})
        HashInto(ullHash, d);
    HashInto(ullHash, static_cast<std::uint64_t>(part.GetMacros().size()));
    for (const CTarmexMacro& macro : part.GetMacros()) {
        HashInto(ullHash, static_cast<std::uint64_t>(macro.GetMakroNr()));
        HashInto(ullHash, static_cast<std::uint64_t>(macro.GetTableNr()));
        HashInto(ullHash, macro.GetReferencePoint());
        for (const auto& [lIndex, lValue] : macro.GetMasses()) {
            HashInto(ullHash, static_cast<std::uint64_t>(lIndex));
            HashInto(ullHash, static_cast<std::uint64_t>(lValue));
        }
    }
    return ullHash;
}

void CTarmexJobData::EnsureIndexes() const
{
    if (m_bIndexValid)
        return;
    m_mapPartsOfPiece.clear();
    m_vctKeys.clear();
    m_mapPartsOfKey.clear();
    for (auto& mapRuns : m_amapRunsOfKeys)
        mapRuns.clear();
    m_vctKeys.reserve(m_vctParts.size());
    for (size_t i = 0; i < m_vctParts.size(); ++i)
        IndexPart(i);
    m_bIndexValid = true;
}

void CTarmexJobData::IndexPart(size_t iPlace) const
{
    const CTarmexPartData& part = m_vctParts[iPlace];
    m_mapPartsOfPiece[part.GetWorkPieceID()].push_back(iPlace);
    m_vctKeys.push_back(SummarizeKey(part));
    m_mapPartsOfKey[m_vctKeys[iPlace]].push_back(iPlace);
    // The runs that end here. Only a run of one optimisation number can take a split bar: its later
    // segments must lie on parts of the first one's number.
    for (size_t nLength = 2; nLength <= s_nMaxSegments && nLength <= iPlace + 1; ++nLength) {
        const size_t iFirst = iPlace + 1 - nLength;
        if (m_vctParts[iFirst].GetOptimizeNumber() != part.GetOptimizeNumber())
            break;
        std::uint64_t ullHash = 0;
        for (size_t i = iFirst; i <= iPlace; ++i)
            HashInto(ullHash, m_vctKeys[i]);
        m_amapRunsOfKeys[nLength - 2][ullHash].push_back(iFirst);
    }
}

void CTarmexJobData::AppendPart(CTarmexPartData part)
{
    part.Compact();
    if (part.GetCompressGroup() == 0)
        part.SetCompressGroup(m_nPendingGroup);
    CountIntoGroup(part);
    m_vctParts.push_back(std::move(part));
    if (m_bIndexValid)
        IndexPart(m_vctParts.size() - 1);
}

bool CTarmexJobData::BelongsTo(const CTarmexPartData& part, CPbzWorkPiece* pPiece) const
{
    const IItem* pItem = pPiece->GetItem();
    const CString strItem = pItem ? ToString(pItem->GetItemID()) : CString();
    const CString strObject = pItem ? ToString(pItem->GetJobID()) : CString();
    return part.GetWorkPieceID() == pPiece->GetID() && part.Head().GetItem() == strItem &&
           part.Head().GetObjectW() == strObject;
}

// Parts ---------------------------------------------------------------------------------------------------

long CTarmexJobData::GetPart(CTVector<CTarmexPartData>& vctParts, CPbzWorkPiece* pPiece) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        vctParts.clear();
        EnsureIndexes();
        const auto it = m_mapPartsOfPiece.find(pPiece->GetID());
        if (it != m_mapPartsOfPiece.end()) {
            for (size_t i : it->second) {
                if (BelongsTo(m_vctParts[i], pPiece))
                    vctParts.push_back(m_vctParts[i]);
            }
        }
        return vctParts.GetSize();
    });
}

bool CTarmexJobData::HasPart(CPbzWorkPiece* pPiece) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        EnsureIndexes();
        const auto it = m_mapPartsOfPiece.find(pPiece->GetID());
        if (it == m_mapPartsOfPiece.end())
            return false;
        return std::any_of(it->second.begin(), it->second.end(),
                           [&](size_t i) { return BelongsTo(m_vctParts[i], pPiece); });
    });
}

void CTarmexJobData::DeletePart(CPbzWorkPiece* pPiece)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (!HasPart(pPiece))
            return;
        std::erase_if(m_vctParts, [&](const CTarmexPartData& part) {
            if (!BelongsTo(part, pPiece))
                return false;
            CountOutOfGroup(part);
            return true;
        });
        m_bIndexValid = false;
    });
}

void CTarmexJobData::CreateMapOptNrToPartData()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        m_mapOptNrToPartData.clear();
        for (size_t i = 0; i < m_vctParts.size(); ++i) {
            for (long lNumber : m_vctParts[i].GetOptimNumberList())
                m_mapOptNrToPartData[lNumber].push_back(i);
        }
    });
}

long CTarmexJobData::HasWorking(long lOptimizeNumber) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const auto it = m_mapOptNrToPartData.find(lOptimizeNumber);
        if (it == m_mapOptNrToPartData.end())
            return 0L;
        long lCount = 0;
        for (size_t i : it->second)
            lCount += m_vctParts[i].GetMacros().GetSize();
        return lCount;
    });
}

CTarmexPartData CTarmexJobData::GetPartWithMinOptimNr(long& lOptimizeNumber) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CTarmexPartData* pBest = nullptr;
        for (const CTarmexPartData& part : m_vctParts) {
            const long lNumber = part.GetOptimizeNumber();
            if (lNumber > lOptimizeNumber && (!pBest || lNumber < pBest->GetOptimizeNumber()))
                pBest = &part;
        }
        if (!pBest) {
            lOptimizeNumber = 2147483647;
            return CTarmexPartData(const_cast<CTarmexJobData*>(this));
        }
        lOptimizeNumber = pBest->GetOptimizeNumber();
        return *pBest;
    });
}

const IOptFacade& CTarmexJobData::OptFacade() const
{
    static const IOptFacade s_emptyFacade;
    const IOptFacade* pFacade = m_pCreator ? m_pCreator->GetOptFacade() : nullptr;
    return pFacade ? *pFacade : s_emptyFacade;
}

CTVector<CTarmexPartData> CTarmexJobData::SplitByOptArticle(CTarmexPartData part) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const IOptFacade& facade = OptFacade();
        std::map<CString, CTVector<long>> mapNumbersOfArticle;
        for (long lNumber : part.GetOptimNumberList()) {
            CString strArticle;
            if (!facade.GetOptArticleByOptimNr(lNumber, strArticle) || strArticle.IsEmpty())
                strArticle = part.Head().GetArticleNumber();
            // A bar without any article cannot be produced; the job never carries it.
            if (!strArticle.IsEmpty())
                mapNumbersOfArticle[strArticle].Add(lNumber);
        }
        CTVector<CTarmexPartData> vctCopies;
        vctCopies.reserve(mapNumbersOfArticle.size());
        size_t nLeft = mapNumbersOfArticle.size();
        for (auto& [strArticle, vctNumbers] : mapNumbersOfArticle) {
            // The last article takes the part itself.
            CTarmexPartData copy = --nLeft == 0 ? std::move(part) : part;
            CTarmexHead head = copy.GetHead();
            head.SetArticleNumber(strArticle);
            copy.SetHead(head);
            copy.SetRepetition(vctNumbers.front(), vctNumbers.GetSize());
            copy.SetOptimNumberList(std::move(vctNumbers));
            vctCopies.push_back(std::move(copy));
        }
        return vctCopies;
    });
}

void CTarmexJobData::AddPartData(CTarmexPartData&& part)
{
    if (!m_bWithRepetition) {
        AddPartData(part);
        return;
    }
    EavCatchChain(s_pszSource, __LINE__, [&] {
        for (CTarmexPartData& copy : SplitByOptArticle(std::move(part)))
            AppendPart(std::move(copy));
    });
}

void CTarmexJobData::AddPartData(CTarmexPartData& part)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (m_bWithRepetition) {
            for (CTarmexPartData& copy : SplitByOptArticle(part))
                AppendPart(std::move(copy));
            return;
        }

        const IOptFacade& facade = OptFacade();
        CEavTracer& tracer = CEavTracer::GetObjectW();
        const CString strHeadArticle = part.Head().GetArticleNumber();
        const CTVector<long> vctNumbers = part.GetOptimNumberList();
        for (long lNumber : vctNumbers) {
            if (CPbzWorkPiece* pPiece = part.GetWorkPiece()) {
                const CString strText = pPiece->GetArticleNo2().IsEmpty() ? pPiece->GetArticleNo() : pPiece->GetArticleNo2();
                CString strArticle;
                if (!facade.GetOptArticleByOptimNr(lNumber, strArticle))
                    strArticle = strHeadArticle;
                if (strArticle.IsEmpty())
                    tracer.Trace(L" zugriff fehler ", s_pszSource, __LINE__);
                else {
                    tracer.Trace(CEavException::FormatText(L" optimierte artikelnr %ld  %s -> %s ", lNumber, strText,
                                                           strArticle),
                                 s_pszSource, __LINE__);
                    if (strArticle != strText) {
                        CTarmexPartData copy(part);
                        CTarmexHead head = copy.GetHead();
                        head.SetArticleNumber(strArticle);
                        copy.SetHead(head);
                        copy.SetRepetition(lNumber, 1);
                        AppendPart(std::move(copy));
                        continue;
                    }
                }
            }
            part.SetRepetition(lNumber, 1);
            AppendPart(part);
        }
    });
}

bool CTarmexJobData::SummarizeSegments(const CTarmexPartData& a, const CTarmexPartData& b, const CTarmexPartData& c,
                                       const CTarmexPartData& d)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CTarmexPartData* const apSegments[4] = {&a, &b, &c, &d};
        std::vector<size_t> vctMatched; // job parts matched, in slot order
        const bool bSummarised = m_bWithRepetition && FindSameBar(apSegments, vctMatched);

        const CTarmexPartData* pMatched = nullptr;
        // The parts added for this bar join a group only when the bar starts one itself.
        m_nPendingGroup = 0;
        if (bSummarised) {
            for (size_t i : vctMatched)
                m_vctParts[i].ChangeRepetition(a.GetOptimNumberList().GetSize());
            pMatched = &m_vctParts[vctMatched.back()];
            if (pMatched->GetCompressGroup() == 0)
                StartGroup(vctMatched);
        } else if (m_bWithRepetition && a.GetOptimNumberList().size() >= 2) {
            pMatched = &a;
            m_nPendingGroup = StartGroup({});
        } else if (a.GetOptimNumberList().size() >= 2)
            pMatched = &a;
        SetOptimizeListProductionBatch(a, pMatched, bSummarised);
        return bSummarised;
    });
}

std::uint32_t CTarmexJobData::StartGroup(const std::vector<size_t>& vctPlaces)
{
    ++m_nLastGroup;
    for (size_t i : vctPlaces) {
        CountOutOfGroup(m_vctParts[i]);
        m_vctParts[i].SetCompressGroup(m_nLastGroup);
        CountIntoGroup(m_vctParts[i]);
    }
    return m_nLastGroup;
}

bool CTarmexJobData::HasCompressList() const
{
    return std::any_of(m_mapCompressList.begin(), m_mapCompressList.end(),
                       [&](const auto& entry) { return StandsInJob(entry.first.second); });
}

bool CTarmexJobData::StandsInJob(std::uint32_t nGroup) const
{
    const auto it = m_mapPartsInGroup.find(nGroup);
    return it != m_mapPartsInGroup.end() && it->second > 0;
}

void CTarmexJobData::CountIntoGroup(const CTarmexPartData& part)
{
    if (part.GetCompressGroup() != 0)
        ++m_mapPartsInGroup[part.GetCompressGroup()];
}

void CTarmexJobData::CountOutOfGroup(const CTarmexPartData& part)
{
    const auto it = m_mapPartsInGroup.find(part.GetCompressGroup());
    if (it != m_mapPartsInGroup.end() && it->second > 0)
        --it->second;
}

// The bar is matched by a walk over the job's parts from the first: at each start place the present
// segments are compared with consecutive parts (a segment whose part is the last one compares with it
// again), and the first segment that differs ends the attempt; the walk goes on from the place after
// that segment's part, so an attempt may step over start places. What is found is that walk's answer,
// but only at places that can matter:
// - an attempt that fails on its first segment moves on by one place, so the walk only needs the places
//   whose part has the first segment's key;
// - an attempt succeeds only on a run of parts with the keys of all segments and one optimisation
//   number, so the runs index names the places worth an attempt, and only the places near the last part
//   (where an attempt compares the last part again) are tried beside them;
// - whether the walk reaches such a place or steps over it depends only on the attempts just before it,
//   back to a first-segment place that no earlier attempt can step over. From there the walk is
//   followed attempt by attempt.
// A bar that can never be counted into its copies (its second pass holds no macro, so the job never
// receives that segment; or its parts stand in the job in another order than its segments) thus meets
// none of them, and a job's cost grows with its bars, not with the size of its groups.
bool CTarmexJobData::FindSameBar(const CTarmexPartData* const apSegments[4], std::vector<size_t>& vctMatched) const
{
    std::uint64_t aullKeys[s_nMaxSegments];
    size_t nPresent = 0;
    for (size_t i = 0; i < s_nMaxSegments; ++i) {
        if (apSegments[i]->GetWorkPiece())
            aullKeys[nPresent++] = SummarizeKey(*apSegments[i]);
    }
    const size_t nParts = m_vctParts.size();
    if (nPresent == 0 || nParts == 0)
        return false;
    EnsureIndexes();
    const auto itFirst = m_mapPartsOfKey.find(aullKeys[0]);
    if (itFirst == m_mapPartsOfKey.end())
        return false;
    const std::vector<size_t>& vctFirst = itFirst->second;
    // A segment that no part can take fails every attempt, wherever the walk goes: the second pass of
    // a bar that holds no macro (which the job never receives) is one.
    for (size_t i = 1; i < nPresent; ++i) {
        if (!m_mapPartsOfKey.contains(aullKeys[i]))
            return false;
    }

    // The walk searches on from iWalk: every attempt before it failed.
    size_t iWalk = 0;
    // Follows the walk up to and including the attempt at iCandidate; true when an attempt succeeds.
    auto walkThrough = [&](size_t iCandidate) {
        // Back to a place the walk surely reaches: no attempt after iWalk and within a bar's length
        // before it can step over it.
        size_t iPlace = iCandidate;
        auto itBefore = std::lower_bound(vctFirst.begin(), vctFirst.end(), iPlace);
        while (itBefore != vctFirst.begin()) {
            const size_t iPrevious = *std::prev(itBefore);
            if (iPrevious < iWalk || iPlace - iPrevious >= nPresent)
                break;
            iPlace = iPrevious;
            --itBefore;
        }
        iPlace = std::max(iPlace, iWalk);
        while (iPlace <= iCandidate) {
            const auto itStart = std::lower_bound(vctFirst.begin(), vctFirst.end(), iPlace);
            if (itStart == vctFirst.end() || *itStart > iCandidate) {
                iPlace = iCandidate + 1;
                break;
            }
            if (MatchSegmentsAt(apSegments, *itStart, vctMatched, iPlace))
                return true;
        }
        iWalk = iPlace;
        return false;
    };
    // Whether an attempt at iStart can succeed by the keys and optimisation numbers of the parts it
    // compares (the last part again and again once it is reached).
    auto mayMatchAt = [&](size_t iStart) {
        for (size_t i = 0; i < nPresent; ++i) {
            const size_t iPlace = std::min(iStart + i, nParts - 1);
            if (m_vctKeys[iPlace] != aullKeys[i] ||
                m_vctParts[iPlace].GetOptimizeNumber() != m_vctParts[iStart].GetOptimizeNumber())
                return false;
        }
        return true;
    };
    auto tryCandidates = [&](const std::vector<size_t>& vctCandidates, size_t iFrom) {
        auto it = std::lower_bound(vctCandidates.begin(), vctCandidates.end(), std::max(iFrom, iWalk));
        while (it != vctCandidates.end()) {
            if (mayMatchAt(*it) && walkThrough(*it))
                return true;
            it = std::lower_bound(std::next(it), vctCandidates.end(), iWalk);
        }
        return false;
    };

    if (nPresent == 1)
        return tryCandidates(vctFirst, 0);
    std::uint64_t ullRun = 0;
    for (size_t i = 0; i < nPresent; ++i)
        HashInto(ullRun, aullKeys[i]);
    const auto& mapRuns = m_amapRunsOfKeys[nPresent - 2];
    if (const auto itRuns = mapRuns.find(ullRun); itRuns != mapRuns.end() && tryCandidates(itRuns->second, 0))
        return true;
    // From here on an attempt reaches the last part before its last segment.
    return nParts >= nPresent ? tryCandidates(vctFirst, nParts - nPresent + 1) : tryCandidates(vctFirst, 0);
}

bool CTarmexJobData::MatchSegmentsAt(const CTarmexPartData* const apSegments[4], size_t iStart,
                                     std::vector<size_t>& vctMatched, size_t& iNext) const
{
    const size_t nParts = m_vctParts.size();
    size_t iPlace = iStart;
    long lSlot = 1;
    long lOptimizeNumber = 0;
    vctMatched.clear();
    for (size_t i = 0; i < s_nMaxSegments; ++i, ++lSlot) {
        if (!apSegments[i]->GetWorkPiece())
            continue;
        if (!m_vctParts[iPlace].Summarize(*apSegments[i], lSlot, lOptimizeNumber)) {
            iNext = iPlace + 1;
            return false;
        }
        vctMatched.push_back(iPlace);
        if (iPlace + 1 < nParts)
            ++iPlace;
        else if (i + 1 < s_nMaxSegments)
            ++lSlot; // at the last part the place stays and the slot moves on once more
    }
    return true;
}

std::uint32_t CTarmexJobData::TextPlace(const CString& strText)
{
    // The index holds the hash, not the text: a project whose bars carry long names of their own would
    // otherwise hold every name twice for the side file.
    const size_t nHash = std::hash<CString>()(strText);
    const auto [itFirst, itEnd] = m_mapTextPlaces.equal_range(nHash);
    for (auto it = itFirst; it != itEnd; ++it) {
        if (m_vctTexts[it->second] == strText)
            return it->second;
    }
    const auto nPlace = static_cast<std::uint32_t>(m_vctTexts.size());
    m_vctTexts.push_back(strText);
    m_mapTextPlaces.emplace(nHash, nPlace);
    return nPlace;
}

CTarmexJobData::SMember CTarmexJobData::MemberOf(const CTarmexPartData& part, long lNumber)
{
    const CTarmexHead& head = part.Head();
    return {lNumber, TextPlace(head.GetObjectW()), TextPlace(head.GetItem()), TextPlace(head.GetProfileName())};
}

std::vector<CTarmexJobData::SMember> CTarmexJobData::Members(const SGroup& group)
{
    std::vector<SMember> vctMembers = group.vctMembers;
    std::stable_sort(vctMembers.begin(), vctMembers.end(),
                     [](const SMember& a, const SMember& b) { return a.lNumber < b.lNumber; });
    // Of the members of one number the last added stands: a later bar of that number replaced it.
    std::vector<SMember> vctLast;
    vctLast.reserve(vctMembers.size());
    for (size_t i = 0; i < vctMembers.size(); ++i) {
        if (i + 1 == vctMembers.size() || vctMembers[i + 1].lNumber != vctMembers[i].lNumber)
            vctLast.push_back(vctMembers[i]);
    }
    return vctLast;
}

CTarmexPartIdentData CTarmexJobData::IdentityOf(const SMember& member) const
{
    CTarmexPartIdentData identity;
    identity.SetObject(m_vctTexts[member.nObject]);
    identity.SetItem(m_vctTexts[member.nItem]);
    identity.SetProfileName(m_vctTexts[member.nProfileName]);
    identity.SetOptNr(member.lNumber);
    return identity;
}

void CTarmexJobData::SetOptimizeListProductionBatch(const CTarmexPartData& part, const CTarmexPartData* pMatched,
                                                    bool bSummarised)
{
    long lGroup = 0;
    // The group's members are added where they stand: a group of thousands of identical bars must
    // not be copied for every bar counted into it.
    SGroup* pGroup = nullptr;
    if (m_bWithRepetition) {
        if (bSummarised)
            lGroup = pMatched ? pMatched->GetOptimizeNumber() : 0;
        else
            lGroup = part.GetOptimNumberList()[0];
        if (pMatched) {
            const std::uint32_t nSerial = pMatched == &part ? m_nPendingGroup : pMatched->GetCompressGroup();
            auto [itGroup, bNew] = m_mapCompressList.try_emplace({lGroup, nSerial});
            if (bNew) {
                // A group of the number whose parts were all deleted goes on as this one. A group whose
                // bars never went into the job is no one's: its bars are written nowhere.
                for (auto itOld = m_mapCompressList.lower_bound({lGroup, 0});
                     itOld != m_mapCompressList.end() && itOld->first.first == lGroup; ++itOld) {
                    const auto itCount = m_mapPartsInGroup.find(itOld->first.second);
                    if (itOld == itGroup || itCount == m_mapPartsInGroup.end() || itCount->second > 0)
                        continue;
                    itGroup->second = std::move(itOld->second);
                    m_mapCompressList.erase(itOld);
                    bNew = false;
                    break;
                }
            }
            if (bNew) {
                itGroup->second.vctMembers.push_back(MemberOf(*pMatched, pMatched->GetOptimizeNumber()));
                // A job part the bar was counted into already stands for its own bars; a bar that
                // starts its own group brings its numbers below.
                if (pMatched != &part) {
                    const CTVector<long>& vctOwn = pMatched->GetOptimNumberList();
                    itGroup->second.vctBars.assign(vctOwn.begin(), vctOwn.end());
                }
            }
            pGroup = &itGroup->second;
        }
    }

    for (long lNumber : part.GetOptimNumberList()) {
        if (pGroup) {
            pGroup->vctMembers.push_back(MemberOf(part, lNumber));
            pGroup->vctBars.push_back(lNumber);
        }
        m_deqProductionBatch.emplace_back(lNumber, m_bWithRepetition ? lGroup : lNumber);
    }
}

void CTarmexJobData::HandOverOptimizeListProductionBatch(const std::function<void(long, long)>& fnEntry)
{
    while (!m_deqProductionBatch.empty()) {
        const auto [lNumber, lBatch] = m_deqProductionBatch.front();
        m_deqProductionBatch.pop_front();
        fnEntry(lNumber, lBatch);
    }
    std::deque<std::pair<long, long>>().swap(m_deqProductionBatch);
}

// Writing -------------------------------------------------------------------------------------------------

void CTarmexJobData::SortPartsForOutput()
{
    // Stable, so that a job gives the same file every time. The places are sorted and the parts then
    // moved along the cycles of that order, so that a large job sorts without a second list of its parts.
    std::vector<size_t> vctOrder(m_vctParts.size()); // the place of the part that goes to place i
    for (size_t i = 0; i < vctOrder.size(); ++i)
        vctOrder[i] = i;
    std::stable_sort(vctOrder.begin(), vctOrder.end(), [&](size_t iX, size_t iY) {
        const CTarmexPartData& x = m_vctParts[iX];
        const CTarmexPartData& y = m_vctParts[iY];
        if (x.GetOptimizeNumber() != y.GetOptimizeNumber())
            return x.GetOptimizeNumber() < y.GetOptimizeNumber();
        if (x.GetOutputPrio() != y.GetOutputPrio())
            return x.GetOutputPrio() < y.GetOutputPrio();
        return x.Head().GetFixingPosition() < y.Head().GetFixingPosition();
    });
    for (size_t i = 0; i < vctOrder.size(); ++i) {
        if (vctOrder[i] == i)
            continue;
        CTarmexPartData held = std::move(m_vctParts[i]);
        size_t j = i;
        for (size_t k = vctOrder[j]; k != i; k = vctOrder[j]) {
            m_vctParts[j] = std::move(m_vctParts[k]);
            vctOrder[j] = j;
            j = k;
        }
        m_vctParts[j] = std::move(held);
        vctOrder[j] = j;
    }
}

void CTarmexJobData::CreateJob(CStdioFile* pFile, bool bKeepOrder)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CTarmexLineWriter writer(*pFile);
        // The head names the product, the job and item ids and the machine of the settings.
        writer.WriteLine(CTarmexLine::Text(m_head.GetString()));
        if (!bKeepOrder) {
            SortPartsForOutput();
            m_bIndexValid = false;
        }
        std::vector<STarmexLineFault> vctFaults;
        constexpr long lMax = CTarmexHead::s_lMaxRepetition;
        m_mapRecordWritten.clear();
        m_vctWrittenRecords.clear();
        m_mapRecordRefusals.clear();
        // Each record is written or left out whole: a record written is one bar block of the file.
        CString strRefused;
        auto writeRecord = [&](const CTarmexPartData& record, size_t nPart, long lRecord) {
            const bool bWritten = record.WriteJobSegment(writer, &vctFaults, lRecord, &strRefused);
            if (record.GetCompressGroup() != 0)
                m_mapRecordWritten[{record.GetCompressGroup(), lRecord}] |= bWritten;
            if (!bWritten)
                return;
            if (!strRefused.IsEmpty())
                m_mapRecordRefusals.emplace(m_vctWrittenRecords.size(), strRefused);
            m_vctWrittenRecords.push_back({static_cast<std::uint32_t>(nPart), static_cast<std::uint32_t>(lRecord),
                                           record.Head().GetOptimizeNumber(), record.Head().GetRepetition()});
        };
        for (size_t nPart = 0; nPart < m_vctParts.size(); ++nPart) {
            const CTarmexPartData& part = m_vctParts[nPart];
            const long lRepetition = part.Head().GetRepetition();
            const std::vector<long>* pvctBars = BarsOfGroup(part);
            if (lRepetition <= lMax &&
                (!pvctBars || CTarmexHead::FitsOptimizeNumber(part.GetOptimizeNumber()))) {
                writeRecord(part, nPart, 0);
                continue;
            }
            // The machine takes every bar of a large group, in records its head line can count; a
            // record is headed by a bar whose number its head line can carry.
            CTarmexPartData record(part);
            long lRecord = 0;
            for (long lFirst = 0; lFirst < lRepetition; lFirst += lMax, ++lRecord) {
                const long lCount = std::min(lMax, lRepetition - lFirst);
                record.SetRepetition(pvctBars ? RecordHead(*pvctBars, static_cast<size_t>(lFirst), static_cast<size_t>(lCount))
                                              : part.GetOptimizeNumber(),
                                     lCount);
                writeRecord(record, nPart, lRecord);
            }
        }
        if (vctFaults.empty())
            return;

        CString strMessage = DbiGetText(90210);
        for (size_t i = 0; i < vctFaults.size() && i < s_nMaxListedFaults; ++i) {
            const STarmexLineFault& fault = vctFaults[i];
            CString strLine;
            if (fault.strMacroLine.IsEmpty())
                strLine.Format(DbiGetText(90211), fault.strProfileName, fault.lOptimizeNumber, fault.strCheck);
            else
                strLine.Format(DbiGetText(90212), fault.strProfileName, fault.lOptimizeNumber, fault.strMacroLine,
                               fault.strCheck);
            strMessage += L"\n" + strLine;
        }
        if (vctFaults.size() > s_nMaxListedFaults) {
            CString strMore;
            strMore.Format(DbiGetText(90214), static_cast<long>(vctFaults.size() - s_nMaxListedFaults));
            strMessage += L"\n" + strMore;
        }
        CEavPbzMessageHandling::GetObjectW()->PbzMessageBox(strMessage);
    });
}

void CTarmexJobData::WrittenRecordsStand(const std::vector<bool>& vctStands)
{
    // The parts of a group share its records' places: a place stands while a record of it stands.
    std::map<std::pair<std::uint32_t, long>, bool> mapStands;
    for (size_t i = 0; i < m_vctWrittenRecords.size() && i < vctStands.size(); ++i) {
        const SWrittenRecord& record = m_vctWrittenRecords[i];
        if (const std::uint32_t nGroup = m_vctParts[record.nPart].GetCompressGroup(); nGroup != 0)
            mapStands[{nGroup, static_cast<long>(record.nRecord)}] |= vctStands[i];
    }
    for (const auto& [key, bStands] : mapStands)
        m_mapRecordWritten[key] = bStands;
}

void CTarmexJobData::CreateCompressListFile(CStdioFile* pFile, const CString& /*strUnused*/, bool* pbListed)
{
    if (pbListed)
        *pbListed = false;
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CTarmexLineWriter writer(*pFile);
        writer.WriteLine(CTarmexLine::TableText(31438));
        constexpr size_t nMax = CTarmexHead::s_lMaxRepetition;
        for (const auto& [key, group] : m_mapCompressList) {
            const long lGroup = key.first;
            if (!StandsInJob(key.second))
                continue;
            const std::vector<SMember> vctMembers = Members(group);
            if (vctMembers.size() <= 1)
                continue;
            auto findMember = [&](long lNumber) {
                const auto it = std::lower_bound(vctMembers.begin(), vctMembers.end(), lNumber,
                                                 [](const SMember& member, long l) { return member.lNumber < l; });
                return it != vctMembers.end() && it->lNumber == lNumber ? &*it : nullptr;
            };
            const SMember* pHeader = findMember(lGroup);
            if (!pHeader)
                throw std::out_of_range("side file: a group without its own bar");
            const CTarmexPartIdentData header = IdentityOf(*pHeader);
            // One list per record of the job file, headed by the bar its head line names; like a group,
            // a record of a single bar needs no list.
            auto identityOf = [&](long lNumber) {
                if (const SMember* pMember = findMember(lNumber))
                    return IdentityOf(*pMember);
                CTarmexPartIdentData identity(header);
                identity.SetOptNr(lNumber);
                return identity;
            };
            // A record the job file left out (a bar of 10,000 mm or longer) is listed nowhere: its
            // bars are no record's, whatever number heads another.
            auto leftOut = [&, &rKey = key](size_t nRecord) {
                const auto it = m_mapRecordWritten.find({rKey.second, static_cast<long>(nRecord)});
                return it != m_mapRecordWritten.end() && !it->second;
            };
            if (group.vctBars.size() <= nMax) {
                if (leftOut(0))
                    continue;
                if (pbListed)
                    *pbListed = true;
                writer.WriteLine(CTarmexLine());
                if (CTarmexHead::FitsOptimizeNumber(lGroup) || group.vctBars.empty())
                    header.WriteLine(writer, true);
                else
                    identityOf(RecordHead(group.vctBars, 0, group.vctBars.size())).WriteLine(writer, true);
                writer.WriteLine(CTarmexLine());
                for (const SMember& member : vctMembers)
                    IdentityOf(member).WriteLine(writer, false);
                continue;
            }
            for (size_t nFirst = 0; nFirst < group.vctBars.size(); nFirst += nMax) {
                const auto itFirst = group.vctBars.begin() + static_cast<std::ptrdiff_t>(nFirst);
                const size_t nCount = std::min(nMax, group.vctBars.size() - nFirst);
                std::vector<long> vctRecord(itFirst, itFirst + static_cast<std::ptrdiff_t>(nCount));
                std::sort(vctRecord.begin(), vctRecord.end());
                vctRecord.erase(std::unique(vctRecord.begin(), vctRecord.end()), vctRecord.end());
                if (vctRecord.size() <= 1 || leftOut(nFirst / nMax))
                    continue;
                if (pbListed)
                    *pbListed = true;
                writer.WriteLine(CTarmexLine());
                identityOf(RecordHead(group.vctBars, nFirst, nCount)).WriteLine(writer, true);
                writer.WriteLine(CTarmexLine());
                for (long lNumber : vctRecord)
                    identityOf(lNumber).WriteLine(writer, false);
            }
        }
    });
}

const std::vector<long>* CTarmexJobData::BarsOfGroup(const CTarmexPartData& part) const
{
    const auto it = m_mapCompressList.find({part.GetOptimizeNumber(), part.GetCompressGroup()});
    if (it == m_mapCompressList.end() ||
        static_cast<long>(it->second.vctBars.size()) != part.Head().GetRepetition())
        return nullptr;
    return &it->second.vctBars;
}

long CTarmexJobData::RecordHead(const std::vector<long>& vctBars, size_t nFirst, size_t nCount)
{
    const auto itFirst = vctBars.begin() + static_cast<std::ptrdiff_t>(nFirst);
    const auto itEnd = itFirst + static_cast<std::ptrdiff_t>(nCount);
    const auto itFits = std::find_if(itFirst, itEnd, [](long lNumber) { return CTarmexHead::FitsOptimizeNumber(lNumber); });
    return itFits != itEnd ? *itFits : *itFirst;
}

void CTarmexJobData::TransferContent(CEavDataTransfer& transfer)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        transfer.BeginObject(GetClassNameW());
        transfer.TransferString(L"JobHead", m_head.GetString());
        for (CTarmexPartData& part : m_vctParts)
            transfer.TransferObject(L"TarmexPartData", part);
        transfer.EndObject(GetClassNameW());
    });
}
