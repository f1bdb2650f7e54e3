#pragma once

// CTarmexPivotCupBearingOnVentCentreFrameHelper: the pivot cup bearing on the vent centre frame (working type 304).
// A window helper: on the window road only Init act; the rest keeps the base's behaviour.
// A value: a copy shares the host working, the bar and the fitting working (none owned).

#include "workings/fitting/TarmexWorkingHelper.h"

class CTarmexPivotCupBearingOnVentCentreFrameHelper : public CTarmexWorkingHelper
{
    DECLARE_RUNTIME_CLASS(CTarmexPivotCupBearingOnVentCentreFrameHelper)
public:
    CTarmexPivotCupBearingOnVentCentreFrameHelper() = default;
    CTarmexPivotCupBearingOnVentCentreFrameHelper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking)
        : CTarmexWorkingHelper(pWorking, pPiece, pFittingWorking)
    {
    }
    ~CTarmexPivotCupBearingOnVentCentreFrameHelper() override = default;

    // True where the pivot window's centre frame joins the bar as the bearing needs it.
    bool Init() override;
};
