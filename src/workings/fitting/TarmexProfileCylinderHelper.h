#pragma once

// CTarmexProfileCylinderHelper: the fitting helper of a door lock's profile cylinder (door- and
// window-fitting working type 8). It measures the cylinder's distance from its lock ("CylinderDistance",
// from the lock data's "XLockCylinderOffset") and, on the door road, the install distance of the lock
// it is connected to ("InstallDistance", from the lock's own rule row by a nested lookup), and shifts
// measure 4 of its macros by the fabrication data's profile-cylinder offset.
//
// GetLockMeasures and GetLockInfo serve the rosette helper too.

#include "workings/fitting/TarmexWorkingHelper.h"

class CPbzFittingPart;

class CTarmexProfileCylinderHelper : public CTarmexWorkingHelper
{
    DECLARE_RUNTIME_CLASS(CTarmexProfileCylinderHelper)
public:
    CTarmexProfileCylinderHelper() = default;
    CTarmexProfileCylinderHelper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking)
        : CTarmexWorkingHelper(pWorking, pPiece, pFittingWorking)
    {
    }
    ~CTarmexProfileCylinderHelper() override = default;

    // Without a connected lock: true, no measure. A window working (sort 3): "CylinderDistance" from the
    // field's lock attributes, else the lock data, else 0. A door working: the lock measures. True.
    bool Init() override;
    // Systems 105 and 223: an unset installation type becomes 30373.
    void SetWorkArticleSearchInfo(CPbzWorkArticleData& key) override;
    // Measure 4 of every macro += profile-cylinder offset in tenths of a millimetre (cut toward zero).
    bool ChangeMeasures(CTVector<CTarmexMacro>& vctMacros) override;
    // The base test, or another fitting part (a working on the same cylinder part reuses the lookup).
    bool IsDifferentWorking(CPbzWorking* pLastWorking) override;

    // The lock measures of pWorking on pBar for the lock part pLock: "CylinderDistance" (the lock data's
    // "XLockCylinderOffset", 0 when negative, where the working's "InstallDistance" grows by its size
    // instead) and "InstallDistance" of the lock's rule row (likewise grown). Empty for a lock without
    // article. May write pWorking's working info.
    static CEavAttrList GetLockMeasures(CPbzWorking* pWorking, CPbzWorkPiece* pBar, CPbzFittingPart* pLock);
    // The nested lookup of the lock: the extra info its first type-6 working's rule rows leave (searched
    // with the key bar pKeyBar); empty without such a working or row.
    static CEavAttrList GetLockInfo(CPbzWorkPiece* pKeyBar, CPbzFittingPart* pLock);
    // The rule shared by the cylinder and its rosette: another working differs when either has no
    // fitting part or the parts are different objects.
    static bool IsOtherPart(const CPbzWorking* pWorking, const CPbzWorking* pLastWorking);
};
