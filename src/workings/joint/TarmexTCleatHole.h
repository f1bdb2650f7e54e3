#pragma once

// CTarmexTCleatHole: the holes of a T-cleat at a profile joint (joint working type 207). It works only
// butt and through joints (types 3, 5 and 6), keys table JointWorking by the working type, JointID 6 and
// up to four condition pairs (a double hole for wide chambers, the system, the profile classes of both
// bars, the connector's profile), gives the formulas the joint position "M1", the hole distance and the
// chambers, adds front/back-mirrored copies of the rule macros in systems 235, 30 and 46, and turns the
// reference points by side, profile type and rotation.
//
// The T-cleat marking shares the joint test, the bar's system, the position correction at door bottom
// rails and the connector look-up through the static operations below.
//
// A value like its bases; one object serves one host working. Host thread only.

#include "working/TarmexJointWorking.h"

class CEavAttrList;
class CPbzConnection;
class CPbzProfile;

class CTarmexTCleatHole : public CTarmexJointWorking
{
    DECLARE_RUNTIME_CLASS(CTarmexTCleatHole)
public:
    CTarmexTCleatHole() = default;
    // Stores the bar (not owned).
    explicit CTarmexTCleatHole(CPbzWorkPiece* pPiece);
    CTarmexTCleatHole(const CTarmexTCleatHole& other) = default;
    CTarmexTCleatHole& operator=(const CTarmexTCleatHole& other) = default;
    ~CTarmexTCleatHole() override = default;

    // Left/right at a joint on side 4; front/back for the Pivora types 549, 553 and 555 and again for
    // the rotations 2 and 7.
    void SetRefPointChangeParameter() override;
    // WorkID, JointID 6 and the condition pairs. False (no lookup, no macros) for a sash-bar piece
    // outside the BS systems.
    bool SetWorkingConditions() override;
    // "M1", "Angle", "Chamber", the reinforcements and, for a wide connected chamber or a door bottom
    // rail, "HoleDistance" and "ConnChamber".
    void SetFormulaMeasure() override;
    // In systems 235, 30 and 46: one copy of every rule macro with its front/back reference point
    // toggled; with an outer reinforcement only macro 500, its second measure raised by the
    // reinforcement.
    void AddExtraMakros() override;
    // True for a complete joint of type 3, 5 or 6; an incomplete one is traced.
    bool CanWorked() override;

    // Shared with the T-cleat marking -----------------------------------------------------------------
    // The joint types that carry a T-cleat: butt through (3), fitted (5) and through (6).
    static bool IsTCleatJoint(long lConnectionType) { return lConnectionType == 3 || lConnectionType == 5 || lConnectionType == 6; }
    // The CanWorked of both: a complete joint (else traced under pszSource) of a T-cleat type.
    static bool CanWorkTCleat(const CTarmexJointWorking& working, const wchar_t* pszSource);
    // The reference-point turns of both: left/right at a joint on side 4, front/back for the Pivora
    // types 549, 553 and 555 and again for the rotations 2 and 7.
    static void ChangeTCleatRefPoints(CTarmexJointWorking& working);
    // Moves dPosition to the middle of the connector at a door bottom rail (by its centre deviation) or
    // at a profile of type 343, and sets "ConnChamber" there; at any other profile "ConnChamber" is the
    // connected chamber when bAlwaysChamber, else not set. Answers "ConnChamber" (the connected chamber
    // where it was not set).
    static double CorrectPosition(const CPbzProfile& connected, double& dPosition, CEavAttrList& measures,
                                  bool bAlwaysChamber);
    // The value of the cleat-data parameter of the first connector of the joint that has it (empty when
    // none has). pstrLastArticle receives the article of the last connector asked.
    static CString FindConnectorParameter(const CPbzConnection& connection, const CString& strParameter,
                                          CString* pstrLastArticle = nullptr);
};
