#pragma once

// CTarmexLockFixingHelper: the helper of the fixing holes of a lock or locking plate (working type 7).
// It uses the base's measures and install-distance question, and drops the fixing holes of macro 112
// that would reach into the profile joined at either end of the lock's field.
//
// A value: a copy shares the host working, the bar and the fitting working (none owned).

#include "workings/fitting/TarmexWorkingHelper.h"

class CTarmexLockFixingHelper : public CTarmexWorkingHelper
{
    DECLARE_RUNTIME_CLASS(CTarmexLockFixingHelper)
public:
    CTarmexLockFixingHelper() = default;
    CTarmexLockFixingHelper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking)
        : CTarmexWorkingHelper(pWorking, pPiece, pFittingWorking)
    {
    }

    // Every macro 112 loses its measure 3 (the hole distance below the lock, tenths of a millimetre)
    // when it plus 60 mm reaches beyond the room down to the first joined profile, and its measure 4
    // likewise up to the second one (each at half its chamber; without one the bar's end). A missing
    // measure 3 or 4 is then written as 0. The macros are always kept: true.
    bool ChangeMeasures(CTVector<CTarmexMacro>& vctMacros) override;
    // True on the passive leaf.
    bool IsFittingWorkingForPassiveLeaf() override;
};
