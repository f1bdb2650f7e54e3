#pragma once

// CTarmexFalzNotch: the rule-table working of the rebate notch in front of a drainage slot. The
// drainage drivers run it at a drainage position on a copy of the host working whose working type they
// set to 106, and place its macros where they placed the drainage. The key of table "GeneralWorking"
// comes from the bar's use case, system, profile type, rebates and profile-master data (Type stays 0
// unless the caller sets it); a profile with the change flag gets no notch. The formulas see
// "OutReinforce" (mm); profile type 562 clamped in rotation 2 or 7 exchanges O and U.
//
// A value, like its base. Host thread only.

#include "working/TarmexGeneralWorking.h"

class CTarmexFalzNotch : public CTarmexGeneralWorking
{
    DECLARE_RUNTIME_CLASS(CTarmexFalzNotch)
public:
    CTarmexFalzNotch();
    // On the bar pPiece (not owned).
    explicit CTarmexFalzNotch(CPbzWorkPiece* pPiece);
    CTarmexFalzNotch(const CTarmexFalzNotch& other) = default;
    CTarmexFalzNotch& operator=(const CTarmexFalzNotch& other) = default;
    ~CTarmexFalzNotch() override = default;

    void SetRefPointChangeParameter() override;
    // The rule key; false for an outer frame or transom whose profile has the change flag.
    bool SetWorkingConditions() override;
    void SetFormulaMeasure() override;

private:
    // The pairs of an outer frame of the window systems (UseCaseID 8).
    bool SetOuterFrameConditions(long lSystem);
};
