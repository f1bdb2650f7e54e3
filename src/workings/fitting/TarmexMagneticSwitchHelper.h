#pragma once

// CTarmexMagneticSwitchHelper: the fitting helper of a magnetic switch (door-fitting working type 63,
// and 100 with fitting type 63): it keys the rules by where the switch sits in its opening (Position).

#include "workings/fitting/TarmexWorkingHelper.h"

class CTarmexMagneticSwitchHelper : public CTarmexWorkingHelper
{
    DECLARE_RUNTIME_CLASS(CTarmexMagneticSwitchHelper)
public:
    CTarmexMagneticSwitchHelper() = default;
    CTarmexMagneticSwitchHelper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking)
        : CTarmexWorkingHelper(pWorking, pPiece, pFittingWorking)
    {
    }
    ~CTarmexMagneticSwitchHelper() override = default;

    // Position: 31111 for fold-sliding openings and most sliding types, 30353 for a house door that
    // does not slide, 30373 or 30374 by the opening type or the bar's side. Nothing without a field.
    void SetWorkArticleSearchInfo(CPbzWorkArticleData& key) override;
};
