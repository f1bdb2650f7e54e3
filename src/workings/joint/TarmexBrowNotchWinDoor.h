#pragma once

// CTarmexBrowNotchWinDoor: the brow notch at the end of a window or door profile (joint working types
// 240 and 241: sash bars, vent frames, the coupling profiles of sliding openings). It keys table
// JointWorking by the joint's connection type and a short classification by system and profile type,
// gives the rule formulas the notch measures (the connected chamber and width, the reinforcements, the
// bar's width or a V-cut's width, its depth, the joint angle) and turns the reference points.
//
// The coupling profile of a sliding opening (use case 300 in system 228) is notched without a joint:
// keyed by its width and position, measured by its length alone. Every other brow notch needs its joint
// and the connected profile; without them it is not keyed (traced; no macros). Constructed on the bar by
// the dispatcher and run once with CTarmexWorking::Go. A value, like its base.

#include "working/TarmexJointWorking.h"

class CPbzProfile;
class CPbzWorking;

class CTarmexBrowNotchWinDoor : public CTarmexJointWorking
{
    DECLARE_RUNTIME_CLASS(CTarmexBrowNotchWinDoor)
public:
    CTarmexBrowNotchWinDoor() = default;
    // The brow notch of a working on the bar pPiece (not owned).
    explicit CTarmexBrowNotchWinDoor(CPbzWorkPiece* pPiece);

    // Toggles the reference-point marks: by the coupling profile's rotation, in system 238 by the
    // joint side, rotation and position, against a sliding vent by the rotation, else A/E at the far end.
    void SetRefPointChangeParameter() override;
    // Writes JointID (the connection type; 0 in system 228 and for use case 300) and the condition
    // pairs. False when the notch needs a joint that the working does not have complete.
    bool SetWorkingConditions() override;
    // "Length" alone for the coupling profile, "M1" (the joint position) alone for JointID 6, else
    // "Zugabe", "ConnChamber", "ConnWidth", "Reinforce", "ConnReinforce", "Width", "ProfDe" and "Angle".
    void SetFormulaMeasure() override;

private:
    // True for the coupling profile of a sliding opening, which is notched without a joint.
    bool IsCouplingProfile() const;
    // The connected profile the key looks at: none in system 228 and for use case 300.
    const CPbzProfile* GetKeyConnectedProfile() const;

    // The V-cut (see CTarmexNotchTools); the chamber is that of the chosen joint's connected profile.
    bool IsVCut() const;
    CPbzWorking* GetVCut2theWorking() const;
    double GetVCutWidth() const;
};
