/*
 * Decides whether the vent fitting of a pivot window is machined. Three conditions are tested in
 * turn, the bar's use case, the opening type and the bar's other workings, and the first that
 * fails is told to the job summary and ends with false. Nothing is changed on the working or the
 * bar.
 */
#include "workings/fitting/TarmexWindowPivotVentFittingHelper.h"

#include "eav/CatchChain.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorkingAtTypeAndFittingTypeFinder.h"
#include "working/TarmexJobSummary.h"
#include "workings/fitting/TarmexWindowOpening.h"

static const wchar_t* const s_pszSource = L".\\TarmexWindowPivotVentFittingHelper.cpp";

bool CTarmexWindowPivotVentFittingHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
        if (m_pWorkPiece->GetUseCase() != 230) {
            summary.Condition(L"the pivot vent's fitting needs a bar of use case 230 (the pivot vent); the bar's use case "
                              L"is {0}",
                              {m_pWorkPiece->GetUseCase()});
            return false;
        }
        // A working without a field gives opening type 0, so no null test is needed before the two
        // pivot predicates.
        const long lOpeningType = GetWindowOpeningType(*m_pWorking);
        if (!CPbzTools::IsVerticalPivotWindow(lOpeningType) && !CPbzTools::IsHorizontalPivotWindow(lOpeningType)) {
            summary.Condition(L"the pivot vent's fitting needs a field of a vertical or horizontal pivot window; the "
                              L"field's opening type is {0}",
                              {lOpeningType});
            return false;
        }
        // Both numbers have to match: type 31 alone, for a fitting of another type, is not enough.
        if (!m_pWorkPiece->HasWorking(CPbzWorkingAtTypeAndFittingTypeFinder(31, 24), false)) {
            summary.Condition(L"the pivot vent's fitting needs the bar's working of type 31 for a fitting of type 24 (its "
                              L"handle); the bar has none");
            return false;
        }
        return true;
    });
}
