#pragma once

// CTarmexPegHingeHelper: the helper of working type 75. It turns the start-end reference point of the
// second hinge on an outer frame, and takes one macro off the rules of the two profile articles that
// have no room for it. No formula measures, no question.
//
// A value: a copy shares the host working, the bar and the fitting working (none owned).

#include "workings/fitting/TarmexWorkingHelper.h"

class CTarmexPegHingeHelper : public CTarmexWorkingHelper
{
    DECLARE_RUNTIME_CLASS(CTarmexPegHingeHelper)
public:
    CTarmexPegHingeHelper() = default;
    CTarmexPegHingeHelper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking)
        : CTarmexWorkingHelper(pWorking, pPiece, pFittingWorking)
    {
    }

    // True, and nothing else.
    bool Init() override { return true; }
    // On a bar of use case 8, the fitting part of placement number 2 toggles the fitting working's
    // start-end side. Always true.
    bool SetRefPointChangeParameter() override;
    // On article "815530" the first macro 105 goes, on "865920" the first macro 712 or 192; at most one.
    // REQUIRES: the helper was constructed with its fitting working.
    void SetMacros() override;
};
