#pragma once

// CTarmexDoubleVentGearboxHelper: the gearbox of a double vent (working types 69 and 74).
// A window helper: on the window road only Init act; the rest keeps the base's behaviour.
// A value: a copy shares the host working, the bar and the fitting working (none owned).

#include "workings/fitting/TarmexWorkingHelper.h"

class CTarmexDoubleVentGearboxHelper : public CTarmexWorkingHelper
{
    DECLARE_RUNTIME_CLASS(CTarmexDoubleVentGearboxHelper)
public:
    CTarmexDoubleVentGearboxHelper() = default;
    CTarmexDoubleVentGearboxHelper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking)
        : CTarmexWorkingHelper(pWorking, pPiece, pFittingWorking)
    {
    }
    ~CTarmexDoubleVentGearboxHelper() override = default;

    // Always true: the working's own conditions decide.
    bool Init() override { return true; }
};
