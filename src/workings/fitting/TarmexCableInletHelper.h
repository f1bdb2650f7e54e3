#pragma once

// CTarmexCableInletHelper: the fitting helper of a door's cable inlet (door-fitting working type 53). It
// machines the inlet only where the rebate profile takes it (and its length offset is at most 20 mm),
// supplies the push distance "PushDist" (the overlap width across the working's side), keys the rules
// by use case 2 on frame bars, and turns the macros front to back for an inward-opening leaf's inlet of
// code 30770.

#include "workings/fitting/TarmexWorkingHelper.h"

class CTarmexCableInletHelper : public CTarmexWorkingHelper
{
    DECLARE_RUNTIME_CLASS(CTarmexCableInletHelper)
public:
    CTarmexCableInletHelper() = default;
    CTarmexCableInletHelper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking)
        : CTarmexWorkingHelper(pWorking, pPiece, pFittingWorking)
    {
    }
    ~CTarmexCableInletHelper() override = default;

    bool Init() override;
    void SetWorkArticleSearchInfo(CPbzWorkArticleData& key) override;
    bool SetRefPointChangeParameter() override;
};
