#pragma once

// CTarmexCentreGasketForSlidingSystemsHelper: the fitting helper of a sliding system's centre gasket
// (door-fitting working type 306). For code 31706 the search accepts rows of every opening direction,
// profile and installation type; the helper keeps each row's installation type and opening direction
// and then makes one macro per row and joint of the frame where a vent meets the next vent, measured at
// the joint.

#include "workings/fitting/TarmexWorkingHelper.h"

class CTarmexCentreGasketForSlidingSystemsHelper : public CTarmexWorkingHelper
{
    DECLARE_RUNTIME_CLASS(CTarmexCentreGasketForSlidingSystemsHelper)
public:
    CTarmexCentreGasketForSlidingSystemsHelper() = default;
    CTarmexCentreGasketForSlidingSystemsHelper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking)
        : CTarmexWorkingHelper(pWorking, pPiece, pFittingWorking)
    {
    }
    ~CTarmexCentreGasketForSlidingSystemsHelper() override = default;

    // False on system 238 for use case 197; else the base's measures.
    bool Init() override;
    void SetWorkArticleSearchInfo(CPbzWorkArticleData& key) override;
    // Front-back for a frame of slide type 3 (not on system 238); true.
    bool SetRefPointChangeParameter() override;
    // Replaces the macros by one per row and counting joint; leaves them as made where the rows were
    // not looked up for this working, a joint has no bar, or the macros do not pair with the rows.
    void SetMacros() override;
    void SetExInfo(CPbzWorkArticleData* pHit) override;

private:
    CTVector<long> m_vctInstallationTypes;  // InstallationType of each kept row, in order
    CTVector<long> m_vctOpeningDirections;  // OpeningDirection of the same rows
};
