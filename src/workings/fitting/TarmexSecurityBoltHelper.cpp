/*
 * Ties a door bolt's machining to the rebate-profile table and narrows its rule lookup by the
 * installation type. The lookup key and the comparison with the last working read the same
 * attribute, so a change to one must be matched in the other.
 */
#include "workings/fitting/TarmexSecurityBoltHelper.h"

#include "eav/CatchChain.h"
#include "fittings/PbzWorkArticleData.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"
#include "workings/fitting/TarmexDoorHelperTools.h"

static const wchar_t* const s_pszSource = L".\\TarmexSecurityBoltHelper.cpp";

bool CTarmexSecurityBoltHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return CTarmexDoorHelperTools::IsTakenByRebateProfile(m_pWorking, m_pWorkPiece); });
}

void CTarmexSecurityBoltHelper::SetWorkArticleSearchInfo(CPbzWorkArticleData& key)
{
    const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
    const CEavAttrList& info = m_pWorking->GetWorkingInfo();
    if (pPart && pPart->GetFittingPartCode() == 30712 && info.Includes(L"InstallationType"))
        key.SetInstallationType(info.GetLong(L"InstallationType"));
}

bool CTarmexSecurityBoltHelper::IsDifferentWorking(CPbzWorking* pLastWorking)
{
    if (CTarmexWorkingHelper::IsDifferentWorking(pLastWorking))
        return true;
    const CEavAttrList& own = m_pWorking->GetWorkingInfo();
    const CEavAttrList& last = pLastWorking->GetWorkingInfo();
    // An installation type given by only one of the two workings does not count as a difference
    // here.
    return own.Includes(L"InstallationType") && last.Includes(L"InstallationType") &&
           own.GetLong(L"InstallationType") != last.GetLong(L"InstallationType");
}
