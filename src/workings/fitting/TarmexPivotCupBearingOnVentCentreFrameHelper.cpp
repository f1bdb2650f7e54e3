#include "workings/fitting/TarmexPivotCupBearingOnVentCentreFrameHelper.h"

#include "eav/CatchChain.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "workings/fitting/TarmexPivotWindowJoint.h"

static const wchar_t* const s_pszSource = L".\\TarmexPivotCupBearingOnVentCentreFrameHelper.cpp";

bool CTarmexPivotCupBearingOnVentCentreFrameHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        STarmexPivotWindowJoint joint;
        if (!FindPivotWindowJoint(*m_pWorking, *m_pWorkPiece, false, joint))
            return false;
        const long lOpeningType = m_pWorking->GetFittingPart()->GetField()->GetOpeningTypeAsLong();
        const long UB = joint.lBarUseCase;
        const long UC = joint.lJoinedUseCase;
        if (CPbzTools::IsVerticalPivotWindow(lOpeningType))
            return UC == 18 && (!joint.bFromSide6 || UB == 12 || UB == 13);
        return CPbzTools::IsHorizontalPivotWindow(lOpeningType) && UB == 18 && UC == 12;
    });
}
