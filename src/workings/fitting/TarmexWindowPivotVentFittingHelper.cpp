#include "workings/fitting/TarmexWindowPivotVentFittingHelper.h"

#include "eav/CatchChain.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorkingAtTypeAndFittingTypeFinder.h"

static const wchar_t* const s_pszSource = L".\\TarmexWindowPivotVentFittingHelper.cpp";

bool CTarmexWindowPivotVentFittingHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        const CPbzField* pField = pPart ? pPart->GetField() : nullptr;
        const long lOpeningType = pField ? pField->GetOpeningTypeAsLong() : 0;
        return m_pWorkPiece->GetUseCase() == 230 &&
               (CPbzTools::IsVerticalPivotWindow(lOpeningType) || CPbzTools::IsHorizontalPivotWindow(lOpeningType)) &&
               m_pWorkPiece->HasWorking(CPbzWorkingAtTypeAndFittingTypeFinder(31, 24), false);
    });
}
