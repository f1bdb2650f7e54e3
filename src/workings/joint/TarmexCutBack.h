#pragma once

// CTarmexCutBack: the cut-back of a bar end at a joint (joint working type 204). It refuses bars with an
// inner reinforcement, keys table JointWorking by the joint type, the machine's axis class at a right
// angle, the joint's angle class and the profile kinds of both bars, and gives the formulas the welts
// of both rebates, the depth, a fixed allowance and the joint angle.
//
// A value like its bases; one object serves one host working. Host thread only.

#include "working/TarmexJointWorking.h"

class CTarmexCutBack : public CTarmexJointWorking
{
    DECLARE_RUNTIME_CLASS(CTarmexCutBack)
public:
    static constexpr ETarmexJointBack s_eJointBack = ETarmexJointBack::eRebateForCutBack;
    CTarmexCutBack() = default;
    // Stores the bar (not owned).
    explicit CTarmexCutBack(CPbzWorkPiece* pPiece);
    CTarmexCutBack(const CTarmexCutBack& other) = default;
    CTarmexCutBack& operator=(const CTarmexCutBack& other) = default;
    ~CTarmexCutBack() override = default;

    // Start/end beyond the middle; left/right by the angle and side; front/back by the rebate's
    // direction.
    void SetRefPointChangeParameter() override;
    // "PbzType" (right angle only), "ProfileType", "CleatType" ("2" right angle, "4" otherwise) and
    // "ConnProfileType". False only for an incomplete joint (traced).
    bool SetWorkingConditions() override;
    // "Welt", "WeltDe", "Depth", "ConnWelt", "Zugabe", "Angle" and "ConnWeltDe".
    void SetFormulaMeasure() override;
    // False when the bar has an inner reinforcement.
    bool CanWorked() override;
};
