#pragma once

// CTarmexWindowPivotVentFittingHelper: the vent fitting of a pivot window (working type 302).
// A window helper: on the window road only Init act; the rest keeps the base's behaviour.
// A value: a copy shares the host working, the bar and the fitting working (none owned).

#include "workings/fitting/TarmexWorkingHelper.h"

class CTarmexWindowPivotVentFittingHelper : public CTarmexWorkingHelper
{
    DECLARE_RUNTIME_CLASS(CTarmexWindowPivotVentFittingHelper)
public:
    CTarmexWindowPivotVentFittingHelper() = default;
    CTarmexWindowPivotVentFittingHelper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking)
        : CTarmexWorkingHelper(pWorking, pPiece, pFittingWorking)
    {
    }
    ~CTarmexWindowPivotVentFittingHelper() override = default;

    // True on a bar of use case 230 of a vertical or horizontal pivot window whose bar has a working of
    // type 31 with fitting type 24.
    bool Init() override;
};
