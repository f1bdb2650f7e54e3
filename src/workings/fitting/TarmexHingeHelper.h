#pragma once

// CTarmexHingeHelper: the helper of the hinge holes on the door frame and on the door leaf (working
// types 1 and 23). It hands the hinge distances "DistBl", "DistTr" and "Offset" (mm) to the rule
// formulas, in place of the base's measures, and sharpens the search key by the leaf's opening code,
// the bar's door profile, the hinge's install type and the high door. It asks nothing.
//
// A value: a copy shares the host working, the bar and the fitting working (none owned).

#include "workings/fitting/TarmexWorkingHelper.h"

class CTarmexHingeHelper : public CTarmexWorkingHelper
{
    DECLARE_RUNTIME_CLASS(CTarmexHingeHelper)
public:
    CTarmexHingeHelper() = default;
    CTarmexHingeHelper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking)
        : CTarmexWorkingHelper(pWorking, pPiece, pFittingWorking)
    {
    }

    // "DistBl" 17, "DistTr" 44 (16.5 and 44.5 for a hinge of fitting type 1 and code 30302 on a door
    // profile of the systems 41, 44 and 45) and "Offset" 0 (25 on a bar with the hinge offset in the
    // systems 100 and 123). Always true.
    bool Init() override;
    // OpeningDirection 31466 for the opening code 15, 31465 for 25; Profil_PBZ yes for a door profile;
    // InstallationType 31130 when the hinge has none; HDProfile yes on a high door.
    void SetWorkArticleSearchInfo(CPbzWorkArticleData& key) override;
};
