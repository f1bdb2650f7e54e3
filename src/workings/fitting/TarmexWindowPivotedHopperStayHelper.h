#pragma once

// CTarmexWindowPivotedHopperStayHelper: the stay of a pivoted hopper (working types 86 and 92).
// A window helper: on the window road only Init act; the rest keeps the base's behaviour.
// A value: a copy shares the host working, the bar and the fitting working (none owned).

#include "workings/fitting/TarmexWorkingHelper.h"

class CTarmexWindowPivotedHopperStayHelper : public CTarmexWorkingHelper
{
    DECLARE_RUNTIME_CLASS(CTarmexWindowPivotedHopperStayHelper)
public:
    CTarmexWindowPivotedHopperStayHelper() = default;
    CTarmexWindowPivotedHopperStayHelper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking, long lWorkingType)
        : CTarmexWorkingHelper(pWorking, pPiece, pFittingWorking), m_lWindowWorkingType(lWorkingType)
    {
    }
    ~CTarmexWindowPivotedHopperStayHelper() override = default;

    // True on a vent frame of system 17 or 18; type 92 only for the article "844019".
    bool Init() override;

private:
    long m_lWindowWorkingType = 0; // the working type the dispatcher chose the helper for
};
