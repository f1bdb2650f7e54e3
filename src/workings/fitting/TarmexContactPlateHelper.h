#pragma once

// CTarmexContactPlateHelper: the fitting helper of a door's contact plate (door-fitting working type 19).
// It writes the leaf's opening direction into the host working, machines the plate only where the
// rebate profile takes it, keys the rules by use case 2 on frame bars, by the profile face on system 85
// and by the field's door system, and counts as a passive-leaf fitting for the side rule.

#include "workings/fitting/TarmexWorkingHelper.h"

class CTarmexContactPlateHelper : public CTarmexWorkingHelper
{
    DECLARE_RUNTIME_CLASS(CTarmexContactPlateHelper)
public:
    CTarmexContactPlateHelper() = default;
    CTarmexContactPlateHelper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking)
        : CTarmexWorkingHelper(pWorking, pPiece, pFittingWorking)
    {
    }
    ~CTarmexContactPlateHelper() override = default;

    bool Init() override;
    void SetWorkArticleSearchInfo(CPbzWorkArticleData& key) override;
    // Left-right once on a vent bar and once more for the active leaf (the two cancel); true.
    bool SetRefPointChangeParameter() override;
    bool IsFittingWorkingForPassiveLeaf() override { return true; }
};
