#pragma once

// CTarmexDoorVentNotch: the notches of door vents and of the profiles that go with them (joint working
// types 205, 226, 238 and 245): meeting stiles of double vents, rebate-compensation, additional and
// coupling profiles, profiles whose notch type the host names, and the door vents themselves. It keys
// table JointWorking by the bar's use case and door type (JointID 0 for those profiles), for the other
// door profiles by the joint's connection type, the connected panic or L profile and, in system 203 at
// a right angle, the machine's axis class. The rule rows compute their measures from constants: the
// notch gives the formulas no measures.
//
// A double vent needs its field, a door profile its joint and connected profile; without them the
// notch is not keyed (traced; no macros). Constructed on the bar by the dispatcher and run once with
// CTarmexWorking::Go. A value, like its base.

#include "working/TarmexJointWorking.h"

class CTarmexDoorVentNotch : public CTarmexJointWorking
{
    DECLARE_RUNTIME_CLASS(CTarmexDoorVentNotch)
public:
    CTarmexDoorVentNotch() = default;
    // The notch of a working on the bar pPiece (not owned).
    explicit CTarmexDoorVentNotch(CPbzWorkPiece* pPiece);

    // Toggles the reference-point marks: A/E for the working info's "ProfileSide" 2; for double vents
    // by the hinge side and the rebate; for the door profiles by the joint side and the rebate opposite.
    void SetRefPointChangeParameter() override;
    // Writes the key. False for a mitre joint against a profile of use case 30 (its notch belongs to
    // that profile) and for a host object the key needs but the working lacks.
    bool SetWorkingConditions() override;
    // An empty measure list for the door profiles; the other profiles keep the base's formula.
    void SetFormulaMeasure() override;

private:
    // True for the profiles keyed by use case alone: rebate-compensation (71), coupling (162), notch-
    // type (171) and additional (450) profiles.
    bool IsProfileKeyedByUseCase() const;
};
