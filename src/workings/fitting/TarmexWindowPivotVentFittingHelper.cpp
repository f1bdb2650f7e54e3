#include "workings/fitting/TarmexWindowPivotVentFittingHelper.h"

#include "eav/CatchChain.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorkingAtTypeAndFittingTypeFinder.h"
#include "workings/fitting/TarmexWindowOpening.h"

static const wchar_t* const s_pszSource = L".\\TarmexWindowPivotVentFittingHelper.cpp";

bool CTarmexWindowPivotVentFittingHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const long lOpeningType = GetWindowOpeningType(*m_pWorking);
        return m_pWorkPiece->GetUseCase() == 230 &&
               (CPbzTools::IsVerticalPivotWindow(lOpeningType) || CPbzTools::IsHorizontalPivotWindow(lOpeningType)) &&
               m_pWorkPiece->HasWorking(CPbzWorkingAtTypeAndFittingTypeFinder(31, 24), false);
    });
}
