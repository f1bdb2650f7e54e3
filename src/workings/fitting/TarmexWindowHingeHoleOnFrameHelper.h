#pragma once

// CTarmexWindowHingeHoleOnFrameHelper: the hinge holes on the frame of a window (working types 29, 93 and 99).
// A window helper: on the window road only Init act; the rest keeps the base's behaviour.
// A value: a copy shares the host working, the bar and the fitting working (none owned).

#include "workings/fitting/TarmexWorkingHelper.h"

class CTarmexWindowHingeHoleOnFrameHelper : public CTarmexWorkingHelper
{
    DECLARE_RUNTIME_CLASS(CTarmexWindowHingeHoleOnFrameHelper)
public:
    CTarmexWindowHingeHoleOnFrameHelper() = default;
    CTarmexWindowHingeHoleOnFrameHelper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking, long lWorkingType)
        : CTarmexWorkingHelper(pWorking, pPiece, pFittingWorking), m_lWindowWorkingType(lWorkingType)
    {
    }
    ~CTarmexWindowHingeHoleOnFrameHelper() override = default;

    // Type 29: true. Types 93 and 99: true for three hinges of the vent on an opening of the hinge
    // openings; for four, the host working becomes type 312 (from 93) or 313 (from 99), then true. The
    // hinge count is the fitting part's "Amount", divided by the opening's number of vents unless the
    // part names its vent ("InstallVent"). No "Amount", another count or opening: false.
    bool Init() override;

private:
    long m_lWindowWorkingType = 0; // the working type the dispatcher chose the helper for
};
