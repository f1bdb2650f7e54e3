#pragma once

// CTarmexBarrelHingeHelper: the helper of the barrel-hinge holes on the door frame (working type 24).
// Its Init decides whether the working is machined at all: a frame whose rebate profile has no
// machinable row for the hinge's opening direction gets no holes. It sharpens the search key of a
// frame bar by the height-adjustment unit, the rebate profile and the door profile. No formula
// measures, no question.
//
// A value: a copy shares the host working, the bar and the fitting working (none owned).

#include "workings/fitting/TarmexWorkingHelper.h"

class CTarmexBarrelHingeHelper : public CTarmexWorkingHelper
{
    DECLARE_RUNTIME_CLASS(CTarmexBarrelHingeHelper)
public:
    CTarmexBarrelHingeHelper() = default;
    CTarmexBarrelHingeHelper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking)
        : CTarmexWorkingHelper(pWorking, pPiece, pFittingWorking)
    {
    }

    // Writes the leaf's opening direction into the host working (the door working's PBZ depth reads
    // it). True, except on a bar of a use case other than 31 and of a system outside the Ovin family
    // whose rebate profile the rebate-profile table does not machine (a fitting-part code 31526 is
    // machined without asking the table).
    bool Init() override;
    // Leaves the key of a vent bar alone. Otherwise: the install type by the leaf's height-adjustment
    // unit when the key names none (30716 with one, 30717 without), the rebate profile's article, and
    // Profil_PBZ by the door outer frame, the Ovin system and the door variant of the hinge's leaf bar.
    void SetWorkArticleSearchInfo(CPbzWorkArticleData& key) override;
};
