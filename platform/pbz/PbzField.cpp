/*
 * Answers questions about a field by walking its lists in the order they were filled, so the first
 * match wins where one result is returned. Vent profiles and fittings are direct members, while
 * hinges, outer frames, locks and height-adjustment units are read through m_seldom. A search
 * without a match gives null, false or something empty, except the lock lookup by position, which
 * falls back to the first lock. Fittings and hinges are dereferenced during the walk, so whoever
 * adds one must pass a real part and keep it alive while the field is queried.
 */
#include "pbz/PbzField.h"

#include "geo/GeoFunc.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"

CPbzProfile* CPbzField::GetVentProfile(long lLeaf, long lSubUseCase) const
{
    for (const SVentProfile& vent : m_vctVentProfiles) {
        // The first matching entry ends the search even if its profile is null.
        if (vent.lLeaf == lLeaf && vent.lSubUseCase == lSubUseCase)
            return vent.pProfile;
    }
    return nullptr;
}

CPbzFittingPart* CPbzField::GetFitting2(long lFittingType, long lCode) const
{
    for (CPbzFittingPart* pPart : m_vctFittings) {
        if (pPart->GetFittingType() == lFittingType && pPart->GetFittingPartCode() == lCode)
            return pPart;
    }
    return nullptr;
}

bool CPbzField::HasFitting3(long lCode, const CString& strKey, const CString& strValue) const
{
    for (const CPbzFittingPart* pPart : m_vctFittings) {
        // Requiring the key first means a part without it does not match, even when strValue is
        // empty.
        if (pPart->GetFittingPartCode() == lCode && pPart->GetInfo().Includes(strKey) &&
            pPart->GetInfo().GetString(strKey) == strValue)
            return true;
    }
    return false;
}

// A hinge sits on a profile when one of its workings belongs to that profile's bar.
static bool IsOnProfile(const CPbzFittingPart& hinge, const CPbzProfile* pProfile)
{
    for (const CPbzWorking* pWorking : hinge.GetWorkings()) {
        // The cast pointer is only compared, not dereferenced.
        if (static_cast<const CPbzProfile*>(pWorking->GetWorkPiece()) == pProfile)
            return true;
    }
    return false;
}

CPbzFittingPart* CPbzField::GetHinge(long iIndex, const CPbzProfile* pProfile) const
{
    long iSeen = 0;
    for (CPbzFittingPart* pHinge : m_seldom.Get().m_vctHinges) {
        if (pProfile && !IsOnProfile(*pHinge, pProfile))
            continue;
        // Only hinges that passed the filter are counted: if the first and third of three sit on
        // pProfile, index 1 gives the third. A negative index matches nothing and ends in null.
        if (iSeen++ == iIndex)
            return pHinge;
    }
    return nullptr;
}

CPbzProfile* CPbzField::GetOuterFrame(long lSubUseCase) const
{
    for (const SOuterFrame& frame : m_seldom.Get().m_vctOuterFrames) {
        if (frame.lSubUseCase == lSubUseCase)
            return frame.pProfile;
    }
    return nullptr;
}

// Window fittings ------------------------------------------------------------------------------------

CTVector<CPbzProfile*> CPbzField::GetVents() const
{
    // A profile added under two leaf numbers appears twice, since the entries are copied one for
    // one.
    CTVector<CPbzProfile*> vctVents;
    vctVents.reserve(m_vctVentProfiles.size());
    for (const SVentProfile& vent : m_vctVentProfiles)
        vctVents.push_back(vent.pProfile);
    return vctVents;
}

CString CPbzField::GetSlideOpeningDescr(long lSideIndicator) const
{
    auto it = m_seldom.Get().m_mapSlideOpeningDescr.find(lSideIndicator);
    return it == m_seldom.Get().m_mapSlideOpeningDescr.end() ? CString() : it->second;
}

bool CPbzField::HasFitting(long lFittingType, const CString& strKey, const CString& strValue) const
{
    for (const CPbzFittingPart* pPart : m_vctFittings) {
        if (pPart->GetFittingType() == lFittingType && pPart->GetInfo().Includes(strKey) &&
            pPart->GetInfo().GetString(strKey) == strValue)
            return true;
    }
    return false;
}

bool CPbzField::HasFitting4(const CString& strArticle) const
{
    for (const CPbzFittingPart* pPart : m_vctFittings) {
        if (pPart->GetArticle() == strArticle)
            return true;
    }
    return false;
}

// Door-fitting data of the field ----------------------------------------------------------------------

CEavAttrList CPbzField::GetLockAttr(long lNumber) const
{
    for (const SLock& lock : m_seldom.Get().m_vctLocks) {
        if (lock.lNumber == lNumber)
            return lock.attributes;
    }
    return CEavAttrList();
}

// The argument type alone separates this from the lookup by number, so a plain int is ambiguous
// and needs a cast to long or double.
CEavAttrList CPbzField::GetLockAttr(double dPosition) const
{
    for (const SLock& lock : m_seldom.Get().m_vctLocks) {
        if (GeoFunc::IsEqual(lock.dPosition, dPosition))
            return lock.attributes;
    }
    // The fallback is the first lock added, not the nearest one.
    return m_seldom.Get().m_vctLocks.empty() ? CEavAttrList() : m_seldom.Get().m_vctLocks.front().attributes;
}

CEavAttrList CPbzField::GetLockAttr(const CPbzFittingPart* pPart) const
{
    if (!pPart)
        return CEavAttrList();
    // Only the position lookup has a fallback: a part whose lock number is unknown to the field
    // gets an empty list.
    return pPart->HasLockNumber() ? GetLockAttr(pPart->GetLockNumber()) : GetLockAttr(pPart->GetLockPosition());
}

CTVector<CPbzFittingPart*> CPbzField::GetFittings(long lFittingType, const CString& strKey, const CString& strValue) const
{
    CTVector<CPbzFittingPart*> vctFound;
    for (CPbzFittingPart* pPart : m_vctFittings) {
        if (pPart->GetFittingType() != lFittingType)
            continue;
        // An empty key switches this filter off, and strValue is then ignored.
        if (!strKey.IsEmpty() && (!pPart->GetInfo().Includes(strKey) || pPart->GetInfo().GetString(strKey) != strValue))
            continue;
        vctFound.push_back(pPart);
    }
    return vctFound;
}

CPbzFittingPart* CPbzField::GetHightAdjustmentUnit(long iIndex) const
{
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index; with no
    // units, index 0 already fails the size test.
    if (iIndex < 0 || iIndex >= static_cast<long>(m_seldom.Get().m_vctHightAdjustmentUnits.size()))
        return nullptr;
    return m_seldom.Get().m_vctHightAdjustmentUnits[static_cast<size_t>(iIndex)];
}
