/*
 * Accepts the cup bearing on the outer centre frame only if the opening type, the bar's use case
 * and the joined profile's use case fit together. Init takes both use cases from
 * FindPivotWindowJoint and returns a bare false when that fails, because the finder has already
 * reported its reason; a combination that does not fit is refused with a text of its own.
 */
#include "workings/fitting/TarmexPivotCupBearingOnOuterCentreFrameHelper.h"

#include "eav/CatchChain.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "workings/fitting/TarmexPivotWindowJoint.h"
#include "workings/fitting/TarmexWindowOpening.h"

static const wchar_t* const s_pszSource = L".\\TarmexPivotCupBearingOnOuterCentreFrameHelper.cpp";

bool CTarmexPivotCupBearingOnOuterCentreFrameHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        STarmexPivotWindowJoint joint;
        if (!FindPivotWindowJoint(*m_pWorking, *m_pWorkPiece, false, joint))
            return false;
        const long lOpeningType = GetWindowOpeningType(*m_pWorking);
        const long UB = joint.lBarUseCase;
        const long UC = joint.lJoinedUseCase;
        // A vertical window with 13 and 9 is taken; a horizontal one with 12 and 9 is refused,
        // since it needs 18 on the bar.
        const bool bTaken = (CPbzTools::IsVerticalPivotWindow(lOpeningType) && (UB == 12 || UB == 13) && UC == 9) ||
                            (CPbzTools::IsHorizontalPivotWindow(lOpeningType) && UB == 18 && UC == 9);
        if (bTaken)
            return true;
        return Refuse(L"the pivot window's opening type {0}, the bar's PBZ use case {1} and the joined profile's {2} at "
                      L"the joint on side {3} are not a combination this pivot-window fitting takes (it takes a vertical "
                      L"pivot window with the bar's PBZ use case 12 or 13 and the joined profile's 9, or a horizontal one "
                      L"with 18 and 9)",
                      {lOpeningType, UB, UC, joint.bFromSide6 ? 6L : 4L});
    });
}
