#include "workings/fitting/TarmexConnectorForPivotWindowHelper.h"

#include "eav/CatchChain.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexWorking.h"
#include "workings/fitting/TarmexPivotWindowJoint.h"

static const wchar_t* const s_pszSource = L".\\TarmexConnectorForPivotWindowHelper.cpp";

namespace {

long OpeningTypeOf(const CPbzWorking& working)
{
    const CPbzFittingPart* pPart = working.GetFittingPart();
    return pPart && pPart->GetField() ? pPart->GetField()->GetOpeningTypeAsLong() : 0;
}

} // namespace

bool CTarmexConnectorForPivotWindowHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        STarmexPivotWindowJoint joint;
        if (!FindPivotWindowJoint(*m_pWorking, *m_pWorkPiece, true, joint))
            return false;
        const long lOpeningType = OpeningTypeOf(*m_pWorking);
        const long UB = joint.lBarUseCase;
        const long UC = joint.lJoinedUseCase;
        const long L = m_pWorkPiece->GetPositionCode() & 0xF;
        const bool bType303 = m_pWorking->GetWorkingType() == 303;
        const bool bHorizontalJoint = CPbzTools::IsHorizontalPivotWindow(lOpeningType) && UB == 18 && UC == 12;
        if (joint.bFromSide6)
            return bHorizontalJoint && L == (bType303 ? 3 : 1);
        return (CPbzTools::IsVerticalPivotWindow(lOpeningType) && UB == 13 && UC == 9) ||
               (bHorizontalJoint && bType303 && L == 3);
    });
}

bool CTarmexConnectorForPivotWindowHelper::SetRefPointChangeParameter()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        if (CPbzTools::IsVerticalPivotWindow(OpeningTypeOf(*m_pWorking)))
            m_pAluWorking->SetChangeLeftRightSide();
        return false;
    });
}
