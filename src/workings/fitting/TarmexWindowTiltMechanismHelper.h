#pragma once

// CTarmexWindowTiltMechanismHelper: the tilt mechanism (working type 87).
// A window helper: on the window road only Init act; the rest keeps the base's behaviour.
// A value: a copy shares the host working, the bar and the fitting working (none owned).

#include "workings/fitting/TarmexWorkingHelper.h"

class CTarmexWindowTiltMechanismHelper : public CTarmexWorkingHelper
{
    DECLARE_RUNTIME_CLASS(CTarmexWindowTiltMechanismHelper)
public:
    CTarmexWindowTiltMechanismHelper() = default;
    CTarmexWindowTiltMechanismHelper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking, long lWorkingType)
        : CTarmexWorkingHelper(pWorking, pPiece, pFittingWorking), m_lWindowWorkingType(lWorkingType)
    {
    }
    ~CTarmexWindowTiltMechanismHelper() override = default;

    // Openings 200 and 201: true for the working's use case 9 or 18; opening 203: 18 only; else false.
    bool Init() override;

private:
    long m_lWindowWorkingType = 0; // the working type the dispatcher chose the helper for
};
