#pragma once

// CTarmexScrewHole: the screw holes at a profile joint (joint working type 203). It keys table
// JointWorking by the joint's type and four condition pairs (system, the profile types of the bar and
// of the connected profile, and what a few systems and sash bars add), gives the formulas the screw
// position "M1" along the bar and a few profile measures, adds mirrored copies of the rule macros for
// a wide sash bar of an AK system, and turns the reference points by system, joint and side. The
// fire-protection systems 68, 194 and 203 key their profiles as "TELVOR" and move the screw position by
// the connector's cleat data.
//
// A value like its bases; one object serves one host working. Host thread only.

#include "working/TarmexJointWorking.h"

class CTarmexScrewHole : public CTarmexJointWorking
{
    DECLARE_RUNTIME_CLASS(CTarmexScrewHole)
public:
    static constexpr ETarmexJointBack s_eJointBack = ETarmexJointBack::eSideForScrewShift;
    // Stores the bar (not owned).
    explicit CTarmexScrewHole(CPbzWorkPiece* pPiece);
    CTarmexScrewHole(const CTarmexScrewHole& other) = default;
    CTarmexScrewHole& operator=(const CTarmexScrewHole& other) = default;
    ~CTarmexScrewHole() override = default;

    // Toggles the start/end, left/right and front/back marks by system, JointID, side and rotation.
    void SetRefPointChangeParameter() override;
    // JointID and the four condition pairs. False (no lookup, no macros) for a joint without joined
    // profile (traced) and for a through joint (JointID 6) on a rebate of type 100 or 8.
    bool SetWorkingConditions() override;
    // "Reinforce", the system's measures, "Chamber" and "Welt" at a mitre, and "M1", the screw position
    // (mm from the bar's start). Missing cleat data of a fire-protection joint (told, text 30511), a
    // missing partner joint where its side turns the screw's shift (asked only after the connectors, so
    // the cleat data are told first), or a missing "dDrillMeasure" in system 105 (traced) leaves the
    // working without rule rows, so it yields no macros.
    void SetFormulaMeasure() override;
    // Mirrored copies of the rule macros (truncated measures) for a right-angled butt joint of a sash bar
    // (profile type 490) wider than 26.5 mm in an AK system.
    void AddExtraMakros() override;

private:
    // The bar's system: its first system id when above 0, else its second when above 0, else its base.
    long GetScrewSystem() const;
};
