#include "workings/fitting/TarmexPivotCupBearingOnOuterCentreFrameHelper.h"

#include "eav/CatchChain.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "workings/fitting/TarmexPivotWindowJoint.h"

static const wchar_t* const s_pszSource = L".\\TarmexPivotCupBearingOnOuterCentreFrameHelper.cpp";

bool CTarmexPivotCupBearingOnOuterCentreFrameHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        STarmexPivotWindowJoint joint;
        if (!FindPivotWindowJoint(*m_pWorking, *m_pWorkPiece, false, joint))
            return false;
        const long lOpeningType = m_pWorking->GetFittingPart()->GetField()->GetOpeningTypeAsLong();
        const long UB = joint.lBarUseCase;
        const long UC = joint.lJoinedUseCase;
        return (CPbzTools::IsVerticalPivotWindow(lOpeningType) && (UB == 12 || UB == 13) && UC == 9) ||
               (CPbzTools::IsHorizontalPivotWindow(lOpeningType) && UB == 18 && UC == 9);
    });
}
