#pragma once

// CTarmexBoltHelper: the fitting helper of a door leaf's bolt (door-fitting working type 15). It keys the
// bolt's rules by whether its vent frame opens onto a rebate, works out the bolt's install distance from
// each rule row found and leaves it, with the row's passive-leaf handle offset, in the host working's
// extra-info list (where a handle's nested bolt lookup reads it), and places measure 1 of the bolt's
// macros at the bolt's position. Lives for one working, like every helper.

#include "workings/fitting/TarmexWorkingHelper.h"

class CTarmexBoltHelper : public CTarmexWorkingHelper
{
    DECLARE_RUNTIME_CLASS(CTarmexBoltHelper)
public:
    CTarmexBoltHelper() = default;
    CTarmexBoltHelper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking)
        : CTarmexWorkingHelper(pWorking, pPiece, pFittingWorking)
    {
    }
    ~CTarmexBoltHelper() override = default;

    // Working type 15: ProfileFaceFitted 30407 when the vent frame's door-vent type holds
    // "aufschlagend", else 30406.
    void SetWorkArticleSearchInfo(CPbzWorkArticleData& key) override;
    // Working type 15: the extra-info list gets "InstallDistance" (the working's install distance plus
    // the part's "BoltOffset", or without that offset the row's Mass1 over the lock's "BoltOffset", in
    // mm) and the row's "HandleOffsetYPassiveLeaf". Code 30442 also writes "VentOffset" (35 on a
    // "Paneeltuerfluegel, nach aussen", else 50) into the working info. A Mass1 that fails to evaluate
    // is traced and its install distance left out.
    void SetExInfo(CPbzWorkArticleData* pHit) override;
    // When the fabrication data ask for the bolt's install distance (or the part has a distance above
    // 0.1) and the part has "BoltOffset": measure 1 of every macro := (install distance + BoltOffset)
    // in tenths of a millimetre, unless that sum is below 0.1 mm. Always true.
    bool ChangeMeasures(CTVector<CTarmexMacro>& vctMacros) override;
    bool IsFittingWorkingForPassiveLeaf() override { return true; }
};
