#pragma once

// CTarmexProfileCylinderRosetteHelper: the fitting helper of a profile cylinder's rosette (door-fitting
// working type 9). It machines the rosette only beside a cylinder that has a lock, asks the user first
// when an outside rosette sits on a cylinder installed inside or both ways round (question 31937), and
// measures like the cylinder from that lock.

#include "workings/fitting/TarmexWorkingHelper.h"

class CTarmexProfileCylinderRosetteHelper : public CTarmexWorkingHelper
{
    DECLARE_RUNTIME_CLASS(CTarmexProfileCylinderRosetteHelper)
public:
    CTarmexProfileCylinderRosetteHelper() = default;
    CTarmexProfileCylinderRosetteHelper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking)
        : CTarmexWorkingHelper(pWorking, pPiece, pFittingWorking)
    {
    }
    ~CTarmexProfileCylinderRosetteHelper() override = default;

    // False without a connected cylinder, without the cylinder's lock, or when the user declines the
    // question; else the lock measures of the cylinder's lock and true.
    bool Init() override;
    // Systems 105, 223 and 237: an unset installation type becomes 30373.
    void SetWorkArticleSearchInfo(CPbzWorkArticleData& key) override;
    // As the cylinder's: a working on the same rosette part reuses the lookup.
    bool IsDifferentWorking(CPbzWorking* pLastWorking) override;
};
