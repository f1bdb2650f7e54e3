#pragma once

// CTarmexPivotCupBearingOnOuterCentreFrameHelper: the pivot cup bearing on the outer centre frame (working type 305).
// A window helper: on the window road only Init act; the rest keeps the base's behaviour.
// A value: a copy shares the host working, the bar and the fitting working (none owned).

#include "workings/fitting/TarmexWorkingHelper.h"

class CTarmexPivotCupBearingOnOuterCentreFrameHelper : public CTarmexWorkingHelper
{
    DECLARE_RUNTIME_CLASS(CTarmexPivotCupBearingOnOuterCentreFrameHelper)
public:
    CTarmexPivotCupBearingOnOuterCentreFrameHelper() = default;
    CTarmexPivotCupBearingOnOuterCentreFrameHelper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking)
        : CTarmexWorkingHelper(pWorking, pPiece, pFittingWorking)
    {
    }
    ~CTarmexPivotCupBearingOnOuterCentreFrameHelper() override = default;

    // True where the pivot window's centre frame joins the bar as the bearing needs it.
    bool Init() override;
};
