#include "pbz/PbzProfile.h"

#include "eav/EavException.h"
#include "pbz/PbzConnection.h"

static const wchar_t* const s_pszSource = L".\\PbzProfile.cpp";

// The automation objects are complete only where the host defines them; the shared pointers carry
// their own deleters, so the defaulted destructor is enough here.
CPbzProfile::~CPbzProfile() = default;

long CPbzProfile::GetSystem() const
{
    if (m_lFirstSystemID > 0)
        return m_lFirstSystemID;
    if (m_lSecondSystemID > 0)
        return m_lSecondSystemID;
    return m_lBaseSystemID;
}

double CPbzProfile::GetCutAngle(int iIndex) const
{
    return iIndex >= 1 && iIndex <= 4 ? m_adCutAngles[static_cast<size_t>(iIndex - 1)] : 0.0;
}

void CPbzProfile::SetCutAngle(int iIndex, double dAngle)
{
    if (iIndex >= 1 && iIndex <= 4)
        m_adCutAngles[static_cast<size_t>(iIndex - 1)] = dAngle;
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
    const int iSteps = eRotation % 5;
    for (int i = 0; i < 4; ++i) {
        if (s_aCycle[i] == iSide)
            return static_cast<PBZ::EProfileSide>(s_aCycle[(i + iSteps) % 4]);
    }
    return static_cast<PBZ::EProfileSide>(iSide);
}

bool CPbzProfile::HasLinkProfile() const
{
    for (const auto& pSide : m_apConnectionSides) {
        if (pSide && !pSide->GetLinks().empty())
            return true;
    }
    return false;
}

bool CPbzProfile::HasLinkProfile(long lLinkNo) const
{
    if (lLinkNo <= 0)
        return false;
    for (const auto& pSide : m_apConnectionSides) {
        if (!pSide)
            continue;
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
    return eSide >= 1 && eSide <= 6 ? m_apConnectionSides[static_cast<size_t>(eSide) - 1].get() : nullptr;
}

CPbzConnectionSide& CPbzProfile::EnsureConnectionSide(PBZ::EProfileSide eSide)
{
    if (eSide < 1 || eSide > 6)
        throw CEavException(CEavException::FormatText(L"No side %d for a joint", static_cast<int>(eSide)),
                            s_pszSource, __LINE__);
    auto& pSide = m_apConnectionSides[static_cast<size_t>(eSide) - 1];
    if (!pSide)
        pSide = std::make_unique<CPbzConnectionSide>(this, eSide);
    return *pSide;
}
