#pragma once

// CTarmexWindowCornerDriveHelper: the corner drive (working types 85, 89 to 91 and 94 to 97).
// A window helper: on the window road only Init act; the rest keeps the base's behaviour.
// A value: a copy shares the host working, the bar and the fitting working (none owned).

#include "workings/fitting/TarmexWorkingHelper.h"

class CTarmexWindowCornerDriveHelper : public CTarmexWorkingHelper
{
    DECLARE_RUNTIME_CLASS(CTarmexWindowCornerDriveHelper)
public:
    CTarmexWindowCornerDriveHelper() = default;
    CTarmexWindowCornerDriveHelper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking, long lWorkingType)
        : CTarmexWorkingHelper(pWorking, pPiece, pFittingWorking), m_lWindowWorkingType(lWorkingType)
    {
    }
    ~CTarmexWindowCornerDriveHelper() override = default;

    // True when the opening type of the field admits the working type (type 91: never).
    bool Init() override;

private:
    long m_lWindowWorkingType = 0; // the working type the dispatcher chose the helper for
};
