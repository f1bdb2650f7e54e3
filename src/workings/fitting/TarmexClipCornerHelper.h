#pragma once

// CTarmexClipCornerHelper: the clip corner (working type 77).
// A window helper: on the window road only Init and SetRefPointChangeParameter act; the rest keeps the base's behaviour.
// A value: a copy shares the host working, the bar and the fitting working (none owned).

#include "workings/fitting/TarmexWorkingHelper.h"

class CTarmexClipCornerHelper : public CTarmexWorkingHelper
{
    DECLARE_RUNTIME_CLASS(CTarmexClipCornerHelper)
public:
    CTarmexClipCornerHelper() = default;
    CTarmexClipCornerHelper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking)
        : CTarmexWorkingHelper(pWorking, pPiece, pFittingWorking)
    {
    }
    ~CTarmexClipCornerHelper() override = default;

    // Always true.
    bool Init() override { return true; }
    // Swaps start and end for the working info's "StartEndSide" 2, left and right when the working's
    // first connection lies on side 4; false, so that the working adds no side change of its own.
    bool SetRefPointChangeParameter() override;
};
