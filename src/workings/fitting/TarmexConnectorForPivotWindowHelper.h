#pragma once

// CTarmexConnectorForPivotWindowHelper: the connector of a pivot window (working type 303).
// A window helper: on the window road only Init and SetRefPointChangeParameter act; the rest keeps the base's behaviour.
// A value: a copy shares the host working, the bar and the fitting working (none owned).

#include "workings/fitting/TarmexWorkingHelper.h"

class CTarmexConnectorForPivotWindowHelper : public CTarmexWorkingHelper
{
    DECLARE_RUNTIME_CLASS(CTarmexConnectorForPivotWindowHelper)
public:
    CTarmexConnectorForPivotWindowHelper() = default;
    CTarmexConnectorForPivotWindowHelper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking)
        : CTarmexWorkingHelper(pWorking, pPiece, pFittingWorking)
    {
    }
    ~CTarmexConnectorForPivotWindowHelper() override = default;

    // True where the pivot window's centre frame joins the bar as the connector needs it.
    bool Init() override;
    // Swaps left and right on a vertical pivot window; false, so that the working adds no side change.
    bool SetRefPointChangeParameter() override;
};
