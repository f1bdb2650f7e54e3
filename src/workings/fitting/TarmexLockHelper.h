#pragma once

// CTarmexLockHelper: the helper of the lock pocket of a door (working type 6). It puts the lock's key
// position into the search key, carries the lock's install distance from the rule row to the later
// workings of the lock (through the host working's extra-info list), measures the locks of the
// mirrored lock kind from the other end of the bar, and says when the lock belongs to the passive leaf.
// It asks nothing.
//
// A value: a copy shares the host working, the bar and the fitting working (none owned).

#include "workings/fitting/TarmexWorkingHelper.h"

class CPbzFittingPart;

class CTarmexLockHelper : public CTarmexWorkingHelper
{
    DECLARE_RUNTIME_CLASS(CTarmexLockHelper)
public:
    CTarmexLockHelper() = default;
    CTarmexLockHelper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking)
        : CTarmexWorkingHelper(pWorking, pPiece, pFittingWorking)
    {
    }

    // An emergency lock (code 32107) with an "EmLockingOffset" in its info list adds that offset to the
    // working's "InstallDistance". Always true; no formula measures.
    bool Init() override;
    // For the locks of codes 31058 and 32107 and a numbered lock: the key's Position is the lock's
    // install type when that is a key position (31092, 31093, 32109, 32111).
    void SetWorkArticleSearchInfo(CPbzWorkArticleData& key) override;
    // For a lock of code 32107 mirrored (install type 30353 or 32108) to the leaf's opening direction
    // ("StartEndSide" 2 opening 30398, or 1 opening 30400): toggles the start-end side. Always true.
    bool SetRefPointChangeParameter() override;
    // Under the same condition every macro's measure 1 is measured from the other end of the bar.
    void SetMacros() override;
    // For a lock of code 31058: the working's extra-info list becomes "InstallDistance", the hit's Mass1
    // over the lock's install distance and "Dummy" 100, in millimetres. A formula that cannot be
    // evaluated is traced and changes nothing.
    void SetExInfo(CPbzWorkArticleData* pHit) override;
    // True on the passive leaf of an active and passive leaf door.
    bool IsFittingWorkingForPassiveLeaf() override;

    // True for the lock part of a lock named by a number of its own beyond the first (its lock-number
    // flag set); the lock and the locking-plate helpers key such locks by position.
    static bool IsNumberedLock(const CPbzFittingPart& part);
};
