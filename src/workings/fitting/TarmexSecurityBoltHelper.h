#pragma once

// CTarmexSecurityBoltHelper: the fitting helper of a door's security bolt (door-fitting working type
// 20). The bolt is machined only where the rebate-profile table says the leaf's rebate profile takes
// one; for fitting-part code 30712 its rules are keyed by the installation type the working's info
// gives, and two such workings with different installation types never share a lookup.

#include "workings/fitting/TarmexWorkingHelper.h"

class CTarmexSecurityBoltHelper : public CTarmexWorkingHelper
{
    DECLARE_RUNTIME_CLASS(CTarmexSecurityBoltHelper)
public:
    CTarmexSecurityBoltHelper() = default;
    CTarmexSecurityBoltHelper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking)
        : CTarmexWorkingHelper(pWorking, pPiece, pFittingWorking)
    {
    }
    ~CTarmexSecurityBoltHelper() override = default;

    // Writes the field's opening direction into the host working; true for use cases 31 and 166 and
    // without rebate profile, else what the rebate-profile table's HasWorking says (use case 58 or 8).
    bool Init() override;
    // Code 30712 with "InstallationType" in the working info: the key's InstallationType := that value.
    void SetWorkArticleSearchInfo(CPbzWorkArticleData& key) override;
    // The base test, or both workings' "InstallationType" given and different.
    bool IsDifferentWorking(CPbzWorking* pLastWorking) override;
};
