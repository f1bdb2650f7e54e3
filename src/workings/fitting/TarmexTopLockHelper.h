#pragma once

// CTarmexTopLockHelper: the fitting helper of door-fitting working types 22 (the electric opener's recess
// at the top) and 52 (the lock at the top). Working type 22 gets the depth of its recess
// ("DepthDistance"); an emergency lock's top part (code 32107) is machined only for install types 30353
// and 32108, turns the fitting working's sides and, where the lock is measured from the other end,
// mirrors measure 1 of its macros along the bar. The search key gets the profile, the rebate profile
// and Profil_PBZ of the bar.

#include "workings/fitting/TarmexWorkingHelper.h"

class CTarmexTopLockHelper : public CTarmexWorkingHelper
{
    DECLARE_RUNTIME_CLASS(CTarmexTopLockHelper)
public:
    CTarmexTopLockHelper() = default;
    CTarmexTopLockHelper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking)
        : CTarmexWorkingHelper(pWorking, pPiece, pFittingWorking)
    {
    }
    ~CTarmexTopLockHelper() override = default;

    // False for code 32107 with another install type than 30353 and 32108; working type 22 gets
    // "DepthDistance" (and may cache the bar's PBZ depth).
    bool Init() override;
    void SetWorkArticleSearchInfo(CPbzWorkArticleData& key) override;
    // Front-back for the opening direction 30400; code 32107 adds start-end and answers false.
    bool SetRefPointChangeParameter() override;
    // Mirrors measure 1 of the macros of an emergency lock's top part measured from the other end.
    void SetMacros() override;
};
