/*
 * Works out a profile's system, cut angles, turned sides, rebates and joints from its stored
 * values. Cut angles and system ids lie in a block that like bars may share, so a change goes
 * through Edit, while rebates and joint sides belong to the single profile and are made on first
 * use. The joint sides form an owning chain sorted by side number; EnsureConnectionSide keeps that
 * order and GetConnectionSide relies on it to stop early.
 */
#include "pbz/PbzProfile.h"

#include "eav/EavException.h"
#include "pbz/PbzConnection.h"

static const wchar_t* const s_pszSource = L".\\PbzProfile.cpp";

// The automation objects are complete only where the host defines them; the shared pointers carry
// their own deleters, so the defaulted destructor is enough here.
CPbzProfile::~CPbzProfile() = default;

long CPbzProfile::GetSystem() const
{
    const SSharedValues& values = m_shared.Get();
    if (values.m_lFirstSystemID > 0)
        return values.m_lFirstSystemID;
    if (values.m_lSecondSystemID > 0)
        return values.m_lSecondSystemID;
    return values.m_lBaseSystemID;
}

double CPbzProfile::GetCutAngle(int iIndex) const
{
    return iIndex >= 1 && iIndex <= 4 ? m_shared.Get().m_adCutAngles[static_cast<size_t>(iIndex - 1)] : 0.0;
}

void CPbzProfile::SetCutAngle(int iIndex, double dAngle)
{
    // An index outside 1 to 4 is dropped silently, unlike a bad side in SetFalz, which throws.
    if (iIndex >= 1 && iIndex <= 4)
        m_shared.Edit([&](SSharedValues& v) { v.m_adCutAngles[static_cast<size_t>(iIndex - 1)] = dAngle; });
}

PBZ::EProfileSide CPbzProfile::ToggleSide(PBZ::EProfileSide eSide, PBZ::EPrRotation eRotation)
{
    if (eRotation < PBZ::eRot0 || eRotation == PBZ::eRotInvalid || eRotation > PBZ::eRot8)
        return eSide;
    int iSide = eSide;
    if (eRotation >= PBZ::eRot5) {
        switch (iSide) {
        case PBZ::eSideStart: iSide = PBZ::eSideEnd; break;
        case PBZ::eSideEnd: iSide = PBZ::eSideStart; break;
        case PBZ::eSideLeft: iSide = PBZ::eSideRight; break;
        case PBZ::eSideRight: iSide = PBZ::eSideLeft; break;
        default: break;
        }
    }
    // The long faces in turning order: top, left, bottom, right.
    static const int s_aCycle[4] = {PBZ::eSideTop, PBZ::eSideLeft, PBZ::eSideBottom, PBZ::eSideRight};
    // Positions 5 to 8 leave 0 to 3 quarter turns after the swap above. Left at position 6 has
    // become right, and one step from right wraps round to top.
    const int iSteps = eRotation % 5;
    for (int i = 0; i < 4; ++i) {
        if (s_aCycle[i] == iSide)
            return static_cast<PBZ::EProfileSide>(s_aCycle[(i + iSteps) % 4]);
    }
    // Start and end are not in the cycle, so the quarter turns do not move them; only the swap
    // does.
    return static_cast<PBZ::EProfileSide>(iSide);
}

bool CPbzProfile::HasLinkProfile() const
{
    for (const CPbzConnectionSide* pSide = m_pFirstSide.get(); pSide; pSide = pSide->m_pNextSide.get()) {
        if (!pSide->GetLinks().empty())
            return true;
    }
    return false;
}

bool CPbzProfile::HasLinkProfile(long lLinkNo) const
{
    // 0 means not linked, so without this test two unlinked profiles would count as one group.
    if (lLinkNo <= 0)
        return false;
    for (const CPbzConnectionSide* pSide = m_pFirstSide.get(); pSide; pSide = pSide->m_pNextSide.get()) {
        for (const CPbzConnection* pLink : pSide->GetLinks()) {
            const CPbzProfile* pProfile = pLink->GetConnectedProfile();
            if (pProfile && pProfile->GetLinkNo() == lLinkNo)
                return true;
        }
    }
    return false;
}

CPbzFalz CPbzProfile::GetFalz(PBZ::EProfileSide eSide) const
{
    return eSide >= 1 && eSide <= 6 && m_pFalz ? (*m_pFalz)[static_cast<size_t>(eSide) - 1] : CPbzFalz();
}

void CPbzProfile::SetFalz(PBZ::EProfileSide eSide, const CPbzFalz& falz)
{
    if (eSide < 1 || eSide > 6)
        throw CEavException(CEavException::FormatText(L"No side %d for a rebate", static_cast<int>(eSide)),
                            s_pszSource, __LINE__);
    if (!m_pFalz)
        m_pFalz = std::make_unique<std::array<CPbzFalz, 6>>();
    (*m_pFalz)[static_cast<size_t>(eSide) - 1] = falz;
}

CPbzConnectionSide* CPbzProfile::GetConnectionSide(PBZ::EProfileSide eSide) const
{
    // The chain ascends, so the first higher side number proves that the side is missing.
    for (CPbzConnectionSide* pSide = m_pFirstSide.get(); pSide && pSide->GetProfileSide() <= eSide; pSide = pSide->m_pNextSide.get()) {
        if (pSide->GetProfileSide() == eSide)
            return pSide;
    }
    return nullptr;
}

CPbzConnectionSide& CPbzProfile::EnsureConnectionSide(PBZ::EProfileSide eSide)
{
    if (eSide < 1 || eSide > 6)
        throw CEavException(CEavException::FormatText(L"No side %d for a joint", static_cast<int>(eSide)),
                            s_pszSource, __LINE__);
    // The link that is to point at the side: kept in side-number order.
    std::unique_ptr<CPbzConnectionSide>* ppLink = &m_pFirstSide;
    while (*ppLink && (*ppLink)->GetProfileSide() < eSide)
        ppLink = &(*ppLink)->m_pNextSide;
    if (*ppLink && (*ppLink)->GetProfileSide() == eSide)
        return **ppLink;
    auto pSide = std::make_unique<CPbzConnectionSide>(this, eSide);
    // The new side must take over the rest of the chain before the link is overwritten, or those
    // sides would be lost. With sides 2 and 5 present, adding 4 makes 4 own 5, and then 2 own 4.
    pSide->m_pNextSide = std::move(*ppLink);
    *ppLink = std::move(pSide);
    return **ppLink;
}
