#pragma once

// CTarmexDriveRodGuidesHelper: the fitting helper of a door's drive-rod guides (door-fitting working
// types 14 and 49). It decides whether the guides are machined at all (not beside a top lock of the
// active leaf, not where the rebate profile refuses them), measures the system work distance and the
// handle distance, keys the rules by use case, profile face, opening direction and installation type,
// retries a vent's lookup with use case 14, and turns the macros by its own side rules only.

#include "workings/fitting/TarmexWorkingHelper.h"

class CTarmexDriveRodGuidesHelper : public CTarmexWorkingHelper
{
    DECLARE_RUNTIME_CLASS(CTarmexDriveRodGuidesHelper)
public:
    CTarmexDriveRodGuidesHelper() = default;
    CTarmexDriveRodGuidesHelper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking)
        : CTarmexWorkingHelper(pWorking, pPiece, pFittingWorking)
    {
    }
    ~CTarmexDriveRodGuidesHelper() override = default;

    // False beside a top lock (working type 22 of fitting type 13, code 30305 or 32107) of the active
    // leaf, on a vent's bottom bar with a guide of code 31914 (code 30381, direction 30398), and where
    // the rebate profile refuses the guides; else "SystemWorkDistance" and "Offset" (mm), true. Writes
    // the field's opening direction into the host working.
    bool Init() override;
    // ProfileFaceFitted and OpeningDirection on system 85, PBZUseCaseID by the bar's place, and the
    // InstallationType of the working info (else 30799 for the active leaf, 30798 for the passive one).
    void SetWorkArticleSearchInfo(CPbzWorkArticleData& key) override;
    // Toggles start-end for "StartEndSide" 1 and left-right by the bar's side; false: the fitting
    // working adds no side change of its own.
    bool SetRefPointChangeParameter() override;
    bool IsFittingWorkingForPassiveLeaf() override { return true; }
    // The base test, or another "InstallationType" (this working's counts -1 when absent, the other's
    // 0, so two workings without it always differ).
    bool IsDifferentWorking(CPbzWorking* pLastWorking) override;
    // A vent's bottom bar of kind 0x2000 (code other than 30755) looks again with use case 14.
    bool ModifySearchData(CPbzWorkArticleData& key) override;
};
