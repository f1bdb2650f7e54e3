#pragma once

// CTarmexNotch: the bar-end notch (joint working types 200 and 211), where the end of a bar meets
// another profile. It keys table JointWorking by the joint's connection type (JointID) and up to four
// condition pairs that classify the bar, its system and the connected profile (rebate families, steel-
// look and open-out profiles, the systems with profile names of their own, the reinforcements of the
// WF systems, the BS systems, door mullions and bottom rails); it gives the rule formulas the notch
// measures (chambers, widths, welts, reinforcements, the joint angle, the recess, a V-cut's width), and
// turns the reference points by the joint's side and angle.
//
// Constructed on the bar by the dispatcher, run once with CTarmexWorking::Go, then destroyed. A joint
// without its connected profile or partner joint is not keyed (traced; no macros). A value, like its base.

#include "working/TarmexJointWorking.h"

class CPbzWorking;

class CTarmexNotch : public CTarmexJointWorking
{
    DECLARE_RUNTIME_CLASS(CTarmexNotch)
public:
    static constexpr ETarmexJointBack s_eJointBack = ETarmexJointBack::eRebateForNotch;
    CTarmexNotch() = default;
    // The notch of a working on the bar pPiece (not owned).
    explicit CTarmexNotch(CPbzWorkPiece* pPiece);

    // Toggles the reference-point marks by the system, JointID, profile type, joint side and angle, and
    // front/back when the connected profile's rebate on the joint opens outwards.
    void SetRefPointChangeParameter() override;
    // Writes JointID (the connection type; 6 for the clip joints of the WF systems) and the condition
    // pairs. False only for an incomplete joint (see the class comment); WorkID is the working's type.
    bool SetWorkingConditions() override;
    // The notch measures: "M1" (the joint position) alone for JointID 6 and 3; else "Zugabe",
    // "ConnWelt", "ConnChamber" (halved at the bar end), "ConnWidth", "Reinforce", "ConnReinforce",
    // "Width", "ProfDe", "ConnWeltDe", "Angle", "Recess", the four inside/outside welts of the
    // connected profile and, for JointID 4, "AngleOffset". Millimetres and degrees.
    void SetFormulaMeasure() override;

private:
    struct SJoint; // what the operations read of the joint

    // The key of SetWorkingConditions; lJointType is the JointID to key (changed by the WF clip joints).
    void ClassifyJoint(const SJoint& j, long& lJointType);
    // The systems whose rules name their profiles; false for any other system.
    bool ClassifyByOwnProfileNames(const SJoint& j);
    // The classification steps of the WF systems; lJointType as above.
    void ClassifyWFJoint(const SJoint& j, long& lJointType);
    // The classification steps of the BS systems.
    void ClassifyBSJoint(const SJoint& j);
    // The last steps for every joint that no system or profile family took.
    void ClassifyOtherJoint(const SJoint& j);
    // Name2 "DoorMullion", Name3 "WeltDe" and Name4 "Welt" of the connected rebate at the joint.
    void SetDoorMullionConditions(const SJoint& j);

    // The V-cut (see CTarmexNotchTools); the chamber is that of this working's connected profile.
    bool IsVCut() const;
    CPbzWorking* GetVCut2theWorking() const;
    double GetVCutWidth() const;
};
