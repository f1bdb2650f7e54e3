#pragma once

// CTarmexLockingPlateHelper: the helper of the locking-plate recess (working type 17). Its Init decides
// whether the frame gets the recess at all (by the rebate-profile table); it puts the lock's type,
// bolt distance and handle height, the plate's install type and key position and the door profile
// into the search key. No formula measures, no question.
//
// A value: a copy shares the host working, the bar and the fitting working (none owned).

#include "workings/fitting/TarmexWorkingHelper.h"

class CTarmexLockingPlateHelper : public CTarmexWorkingHelper
{
    DECLARE_RUNTIME_CLASS(CTarmexLockingPlateHelper)
public:
    CTarmexLockingPlateHelper() = default;
    CTarmexLockingPlateHelper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking)
        : CTarmexWorkingHelper(pWorking, pPiece, pFittingWorking)
    {
    }

    // True on vent bars and double-vent profiles. On a frame with a rebate profile: false when the
    // rebate-profile table does not machine it for the leaf's opening direction, or, for the plate of
    // code 30403 outside a double door, when its length offset is above 24.99 mm.
    bool Init() override;
    // The lock's "LockType", "LockBoltDistance" and "LockHandleHeight"; InstallationType 30351 for a
    // plate of sub-type 4 without install type; ProfileFaceFitted (system 85) or Profil_PBZ by the door
    // profile; the key position 31092 or 31093 of a lock of code 31058 or a numbered lock.
    void SetWorkArticleSearchInfo(CPbzWorkArticleData& key) override;
    // True unless the plate sits on the active leaf of an active and passive leaf door.
    bool IsFittingWorkingForPassiveLeaf() override;
};
