#pragma once

// CTarmexDoorSealHelper: the fitting helper of a door's seals (door-fitting working types 2, 3, 4 and 5,
// the gasket's end drilling and milling and the door end profile's, and 26, the threshold or sealing
// unit on the outer frame). It refuses profile types and fittings that get no seal working, supplies
// "OKFF_Dist" (type 26) and "InstOffset", fixes the search's opening direction in two cases and sets two
// side changes.

#include "workings/fitting/TarmexWorkingHelper.h"

class CTarmexDoorSealHelper : public CTarmexWorkingHelper
{
    DECLARE_RUNTIME_CLASS(CTarmexDoorSealHelper)
public:
    CTarmexDoorSealHelper() = default;
    CTarmexDoorSealHelper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking)
        : CTarmexWorkingHelper(pWorking, pPiece, pFittingWorking)
    {
    }
    ~CTarmexDoorSealHelper() override = default;

    bool Init() override;
    void SetWorkArticleSearchInfo(CPbzWorkArticleData& key) override;
    // Left-right unless the bar has bit 0x20 or the host use case is 2 or 6; front-back for working type
    // 2 on profile type 70 (not fitting type 48); true.
    bool SetRefPointChangeParameter() override;

private:
    // Code 31557 of working type 26: whether the threshold's joints let the seal be machined here.
    bool IsThresholdJointFree() const;
};
