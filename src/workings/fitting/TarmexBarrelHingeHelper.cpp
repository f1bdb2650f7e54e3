/*
 * Decides whether a frame bar gets barrel-hinge holes and narrows the search for their rules. Init
 * stores the opening direction in the host working and asks the rebate-profile check only for bars
 * that need it. SetWorkArticleSearchInfo then fills the key from the same field, leaf flag and
 * bar. Both work on the host working and bar held by the base class.
 */
#include "workings/fitting/TarmexBarrelHingeHelper.h"

#include "eav/CatchChain.h"
#include "fittings/PbzWorkArticleData.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexRebateProfileData.h"
#include "working/TarmexJobSummary.h"

static const wchar_t* const s_pszSource = L".\\TarmexBarrelHingeHelper.cpp";

namespace {

constexpr long s_lUseCaseDoorVent = 31;
constexpr long s_lUseCaseDoubleDoor = 58;
constexpr long s_lAny = 30404;

} // namespace

bool CTarmexBarrelHingeHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        const CPbzField* pField = m_pWorking->GetFittingField();
        const bool bLeaf = m_pWorking->GetLeafFlag();
        const long lOpeningDirection = CPbzTools::GetOpeningDirection(pField, bLeaf);
        // Stored before the first return, so the working carries the direction even when the bar
        // turns out not to be machined.
        m_pWorking->SetOpeningDirection(lOpeningDirection);

        const long lUseCase = m_pWorkPiece->GetUseCase();
        if (lUseCase == s_lUseCaseDoorVent || CPbzTools::IsOvin_System(m_pWorkPiece->GetBaseSystemID()) || !pField)
            return true;
        const CPbzProfile* pRebateProfile = pField->GetRebateProfile2(m_pWorkPiece, bLeaf);
        if (!pRebateProfile || pPart->GetFittingPartCode() == 31526)
            return true;
        // Use case 58 is checked under its own number and every other one as 8. Use case 31 never
        // gets this far.
        const long lRuleUseCase = lUseCase == s_lUseCaseDoubleDoor ? s_lUseCaseDoubleDoor : 8;
        return RebateProfileTakes(pRebateProfile, lOpeningDirection, lRuleUseCase);
    });
}

void CTarmexBarrelHingeHelper::SetWorkArticleSearchInfo(CPbzWorkArticleData& key)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const long lUseCase = m_pWorkPiece->GetUseCase();
        if (CPbzTools::IsVent(lUseCase))
            return;
        CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        const CPbzField* pField = m_pWorking->GetFittingField();
        // Zero, a negative number and 30404 all count as "no install type given"; any other value
        // in the key is kept. Without a field the answer is 30717.
        if (key.GetInstallationType() <= 0 || key.GetInstallationType() == s_lAny)
            key.SetInstallationType(pField && pField->GetHightAdjustmentUnit(0) ? 30716 : 30717);
        // Without a field or a rebate profile the key's rebate entry stays as it came in.
        if (const CPbzProfile* pRebateProfile = pField ? pField->GetRebateProfile2(m_pWorkPiece, m_pWorking->GetLeafFlag()) : nullptr)
            key.SetRebateProfile(pRebateProfile->GetArticle());

        const bool bOvin = CPbzTools::IsOvin_System(m_pWorkPiece->GetBaseSystemID());
        // The outer-frame test comes first and ends the method, so the door variant is never
        // consulted for such a bar. Profile type 72 gives 32016 only within Ovin, otherwise 30406.
        if (CPbzTools::IsDoorOuterFrameProfile(m_pWorkPiece->GetArticle())) {
            key.SetProfil_PBZ(m_pWorkPiece->GetProfileType() == 72 && bOvin ? 32016 : 30406);
            return;
        }
        if (!bOvin) {
            key.SetProfil_PBZ(30407);
            return;
        }
        // The door variant is the leaf's: on the frame of a double door it is read on the first other
        // bar of the hinge that is neither such a frame nor a vent.
        const CPbzWorkPiece* pReference = m_pWorkPiece;
        if (lUseCase == s_lUseCaseDoubleDoor) {
            // Reset so that a hinge without a suitable other bar ends at 31940 and not at the
            // frame's own variant. On a bar that is not use case 58, the bar itself is read.
            pReference = nullptr;
            for (const CPbzWorking* pHingeWorking : pPart ? pPart->GetWorkings() : CTVector<CPbzWorking*>()) {
                const CPbzWorkPiece* pBar = pHingeWorking->GetWorkPiece();
                if (pBar && pBar != m_pWorkPiece && pBar->GetUseCase() != s_lUseCaseDoubleDoor &&
                    !CPbzTools::IsVent(pBar->GetUseCase())) {
                    pReference = pBar;
                    break;
                }
            }
        }
        key.SetProfil_PBZ(pReference && pReference->IsDoorVariant() ? 31939 : 31940);
    });
}
