#include "workings/fitting/TarmexSecurityBoltHelper.h"

#include "eav/CatchChain.h"
#include "fittings/PbzWorkArticleData.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexRebateProfileData.h"

static const wchar_t* const s_pszSource = L".\\TarmexSecurityBoltHelper.cpp";

bool CTarmexSecurityBoltHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        const CPbzField* pField = pPart ? pPart->GetField() : nullptr;
        const bool bLeaf = m_pWorking->GetLeafFlag();
        const long lDirection = CPbzTools::GetOpeningDirection(pField, bLeaf);
        m_pWorking->SetOpeningDirection(lDirection);
        const long lUseCase = m_pWorkPiece->GetUseCase();
        if (lUseCase == 31 || lUseCase == 166)
            return true;
        const CPbzProfile* pRebate = pField ? pField->GetRebateProfile2(m_pWorkPiece, bLeaf) : nullptr;
        if (!pRebate)
            return true;
        return CTarmexDBHandling::GetObjectRebateProfileData()->HasWorking(
            pRebate->GetArticle(), lDirection, static_cast<PamUseCase::EUseCase>(lUseCase == 58 ? 58 : 8));
    });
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
    return own.Includes(L"InstallationType") && last.Includes(L"InstallationType") &&
           own.GetLong(L"InstallationType") != last.GetLong(L"InstallationType");
}
