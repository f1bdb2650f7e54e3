#pragma once

// CTarmexDoorCloseSelectorHelper: the fitting helper of a door closer's selector (door-fitting working
// types 21 and 56 with fitting-part code 31415 or 31416): the overlap widths on a vent bar, else the
// basic distance from the joint at the working's end and the active leaf's width and vent distance.

#include "workings/fitting/TarmexWorkingHelper.h"

class CTarmexDoorCloseSelectorHelper : public CTarmexWorkingHelper
{
    DECLARE_RUNTIME_CLASS(CTarmexDoorCloseSelectorHelper)
public:
    CTarmexDoorCloseSelectorHelper() = default;
    CTarmexDoorCloseSelectorHelper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking)
        : CTarmexWorkingHelper(pWorking, pPiece, pFittingWorking)
    {
    }
    ~CTarmexDoorCloseSelectorHelper() override = default;

    // A vent bar: "SecondWelt" and "Welt", true. Other bars: "BasicDistance", "ActiveLeafWidth" and
    // "DistanceOfVent"; false without an active-leaf vent of at least 0.1 mm, or without the joint, its
    // bar or its work piece (traced).
    bool Init() override;
    // Front-back for the opening direction 30400; true.
    bool SetRefPointChangeParameter() override;

private:
    long m_lOpeningDirection = 0; // the field's opening direction of the passive leaf
};
