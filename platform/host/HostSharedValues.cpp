/*
 * Keeps one block for each distinct value handed in and gives that block back whenever an equal
 * value comes again. Lists of numbers are found through a digest and then compared in full, since
 * different lists can share a digest; the other shared blocks sit in ordered maps keyed by the
 * values themselves. ProfileValues builds on LengthData and SurfaceData: its key holds the
 * addresses of their blocks, so those two calls come first.
 */
#include "host/HostSharedValues.h"

#include "afx/Digest.h"
#include "host/MatpotLengthData.h"
#include "host/MatpotSurfaceData.h"
#include "pam/PamProfile.h"
#include "pbz/PbzConnector.h"
#include "pbz/PbzProject.h"

#include <bit>

namespace {

// The key of a list of numbers among the lists held.
std::uint64_t DigestOfNumbers(const CTVector<long>& vct)
{
    // The count goes in ahead of the numbers. Equal lists always give equal digests; unequal ones
    // may collide, which the callers settle by comparing whole lists.
    CDigest digest;
    digest.AddNumber(vct.size());
    for (long l : vct)
        digest.AddNumber(l);
    return digest.Value();
}

} // namespace

CEavAttrList CHostSharedValues::List(CEavAttrList list)
{
    if (list.IsEmpty())
        return list;
    // A hash not met before gets an empty bucket here. Lists that differ but share the hash lie
    // side by side in it, so the loop compares them in full.
    std::vector<CEavAttrList>& vctSame = m_mapLists[list.GetHash()];
    for (const CEavAttrList& known : vctSame) {
        if (known == list)
            return known;
    }
    vctSame.push_back(list);
    return list;
}

std::shared_ptr<const CPbzProfile::SSharedValues> CHostSharedValues::ProfileValues(CPbzProfile::SSharedValues values,
                                                                                   const CPamProfile& master)
{
    // As bit patterns the angles order strictly as integers, which the map's key needs, and 0.0
    // and -0.0 get separate entries.
    std::array<std::uint64_t, 4> aAngleBits{};
    for (size_t i = 0; i < aAngleBits.size(); ++i)
        aAngleBits[i] = std::bit_cast<std::uint64_t>(values.m_adCutAngles[i]);
    // The key is complete before values is moved from below. It holds the address of master, not
    // what master contains, so the profile must stay in place and unchanged while this object is
    // in use.
    std::shared_ptr<const CPbzProfile::SSharedValues>& p = m_mapProfileValues[std::make_tuple(
        values.m_strArticleNo, values.m_strArticleNo2, values.m_strProfileName, &master, values.m_lBaseSystemID,
        values.m_lFirstSystemID, values.m_lSecondSystemID, aAngleBits, values.m_pLengthData.get(), values.m_pSurfaceData.get())];
    // Only the first bar with this key reads the master; p refers to the map's own slot, so
    // filling it also stores the block.
    if (!p) {
        values.m_master.m_lProfileType = master.GetProfileType();
        values.m_master.m_dWidth = master.GetWidth();
        values.m_master.m_dDepth = master.GetDepth();
        values.m_master.m_optOverallDepth = master.GetOverallDepth();
        values.m_master.m_dHeight = master.GetHeight();
        values.m_master.m_dChamber = master.GetChamber();
        values.m_master.m_dOutReinforce = master.GetOutReinforce();
        values.m_master.m_bSymmetric = master.IsSymmetric();
        p = std::make_shared<const CPbzProfile::SSharedValues>(std::move(values));
    }
    return p;
}

std::shared_ptr<const CTVector<long>> CHostSharedValues::Numbers(CTVector<long> vct)
{
    if (vct.empty())
        return nullptr;
    const std::uint64_t uDigest = DigestOfNumbers(vct);
    auto [itFirst, itEnd] = m_mapNumberLists.equal_range(uDigest);
    for (auto it = itFirst; it != itEnd; ++it) {
        if (*it->second == vct)
            return it->second;
    }
    return m_mapNumberLists.emplace(uDigest, std::make_shared<const CTVector<long>>(std::move(vct)))->second;
}

std::shared_ptr<const CPbzWorkPiece::SHostValues> CHostSharedValues::HostValues(CTVector<long> vctPlanes, const CPbzProject& project)
{
    // Unlike in Numbers, an empty list gets a block too, because the block also carries the job
    // and item. Only the plane numbers are compared, so one object must serve one project, with
    // its host objects set beforehand.
    const std::uint64_t uDigest = DigestOfNumbers(vctPlanes);
    auto [itFirst, itEnd] = m_mapHostValues.equal_range(uDigest);
    for (auto it = itFirst; it != itEnd; ++it) {
        if (it->second->m_vctPlaneNrs == vctPlanes)
            return it->second;
    }
    return m_mapHostValues
        .emplace(uDigest, std::make_shared<const CPbzWorkPiece::SHostValues>(
                              CPbzWorkPiece::SHostValues{std::move(vctPlanes), project.GetJobPtr(), project.GetItemPtr()}))
        ->second;
}

// By every value the host gave: the connectors' own comparison leaves the type code out.
std::shared_ptr<const CTVector<CPbzConnector>> CHostSharedValues::Connectors(CTVector<CPbzConnector> vctConnectors)
{
    if (vctConnectors.empty())
        return nullptr;
    // The key follows the order of the connectors: the same two in reverse order make another
    // block.
    std::vector<std::tuple<std::wstring, long, long, long>> key;
    key.reserve(vctConnectors.size());
    for (const CPbzConnector& connector : vctConnectors)
        key.emplace_back(connector.GetArticle().Str(), connector.GetTypeCode(), connector.GetKind1(), connector.GetKind2());
    std::shared_ptr<const CTVector<CPbzConnector>>& p = m_mapConnectors[std::move(key)];
    if (!p)
        p = std::make_shared<const CTVector<CPbzConnector>>(std::move(vctConnectors));
    return p;
}

std::shared_ptr<IMatpotLengthData> CHostSharedValues::LengthData(bool bRoundingFlag, const std::array<double, 4>& adAngles)
{
    // Slot 0 holds the flag and slots 1 to 4 the angles, so bars with equal angles but different
    // flags stay apart.
    std::array<std::uint64_t, 5> key{bRoundingFlag ? 1u : 0u};
    for (size_t i = 0; i < adAngles.size(); ++i)
        key[i + 1] = std::bit_cast<std::uint64_t>(adAngles[i]);
    std::shared_ptr<IMatpotLengthData>& pData = m_mapLengthData[key];
    if (!pData)
        pData = std::make_shared<IMatpotLengthData>(bRoundingFlag, adAngles);
    return pData;
}

std::shared_ptr<IMatpotSurfaceData> CHostSharedValues::SurfaceData(long lInside, long lOutside)
{
    std::shared_ptr<IMatpotSurfaceData>& pData = m_mapSurfaceData[{lInside, lOutside}];
    if (!pData)
        pData = std::make_shared<IMatpotSurfaceData>(lInside, lOutside);
    return pData;
}
