/*
 * Accepts the cup bearing on the vent centre frame by the opening type, the two use cases at the
 * joint and, for vertical windows, the side the joint lies on. The joint comes from
 * FindPivotWindowJoint, whose failure is passed on without a further message because it has
 * already been reported.
 */
#include "workings/fitting/TarmexPivotCupBearingOnVentCentreFrameHelper.h"

#include "eav/CatchChain.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "workings/fitting/TarmexPivotWindowJoint.h"
#include "workings/fitting/TarmexWindowOpening.h"

static const wchar_t* const s_pszSource = L".\\TarmexPivotCupBearingOnVentCentreFrameHelper.cpp";

bool CTarmexPivotCupBearingOnVentCentreFrameHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        STarmexPivotWindowJoint joint;
        if (!FindPivotWindowJoint(*m_pWorking, *m_pWorkPiece, false, joint))
            return false;
        const long lOpeningType = GetWindowOpeningType(*m_pWorking);
        const long UB = joint.lBarUseCase;
        const long UC = joint.lJoinedUseCase;
        // For a vertical window the bar's use case counts only on side 6: with 18 on the joined
        // profile, a bar of 9 is taken on side 4 but refused on side 6. Any other opening goes to
        // the second branch, which must pass all three of its tests.
        const bool bTaken = CPbzTools::IsVerticalPivotWindow(lOpeningType)
                                ? UC == 18 && (!joint.bFromSide6 || UB == 12 || UB == 13)
                                : CPbzTools::IsHorizontalPivotWindow(lOpeningType) && UB == 18 && UC == 12;
        if (bTaken)
            return true;
        return Refuse(L"the pivot window's opening type {0}, the bar's PBZ use case {1} and the joined profile's {2} at "
                      L"the joint on side {3} are not a combination this pivot-window fitting takes (it takes a vertical "
                      L"pivot window with the joined profile's PBZ use case 18, on side 6 with the bar's 12 or 13, or a "
                      L"horizontal one with the bar's 18 and the joined profile's 12)",
                      {lOpeningType, UB, UC, joint.bFromSide6 ? 6L : 4L});
    });
}
