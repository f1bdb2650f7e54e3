#pragma once

// CTarmexTCleatMarking: the marking of a T-cleat position at a profile joint (joint working types 206
// and 243). Type 243 keys table JointWorking by the two articles at the joint and the real joint type;
// type 206 by JointID 6, the system and the profile classes. The formulas get the joint position "M1",
// the chambers, the rebate's welt and, at an angled joint, the angle and the cleat's width. The joint
// test and the reference-point turns are those of the T-cleat holes.
//
// A value like its bases; one object serves one host working. Host thread only.

#include "working/TarmexJointWorking.h"

class CTarmexTCleatMarking : public CTarmexJointWorking
{
    DECLARE_RUNTIME_CLASS(CTarmexTCleatMarking)
public:
    CTarmexTCleatMarking() = default;
    // Stores the bar (not owned).
    explicit CTarmexTCleatMarking(CPbzWorkPiece* pPiece);
    CTarmexTCleatMarking(const CTarmexTCleatMarking& other) = default;
    CTarmexTCleatMarking& operator=(const CTarmexTCleatMarking& other) = default;
    ~CTarmexTCleatMarking() override = default;

    // As the T-cleat holes: left/right on side 4, front/back by profile type and rotation.
    void SetRefPointChangeParameter() override;
    // Type 243: the articles and the welt side of a connected outer frame. Type 206: the system and
    // profile classes; false for vent and sash-bar profile types (235, 236, 254) in system 101, the BS
    // and the Ovin systems.
    bool SetWorkingConditions() override;
    // "M1", "Chamber", "ConnChamber", "Welt", the reinforcements and at an angled joint "Angle" and
    // "CleatWidth". A cleat width that the cleat data lack is asked (text 31657): no ends the job.
    void SetFormulaMeasure() override;
    // True for a complete joint of type 3, 5 or 6; an incomplete one is traced.
    bool CanWorked() override;
};
