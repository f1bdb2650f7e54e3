#pragma once

// The nail and adhesive holes at a profile joint: the holes through which the joint's cleat is nailed
// (joint working type 201) or glued (202), and the free workings at a butt and at a mitre joint (242,
// 244), which are keyed by the two articles only.
//
// CTarmexNailsAndAdhesiveHole does all the work: it classifies the bar, its joint and the connected
// profile into the key of table JointWorking (JointID and four condition pairs), gives the formulas the
// rebate, chamber, reinforcement and connector measures, adds mirrored macros over the other rebate side
// for right-angled butt joints of wide bars, and turns the reference points. CTarmexNailsHole and
// CTarmexAdhesiveHole differ only in the minimum chamber above which a bar counts as wide.
// CTarmexAdhesiveNailHelper answers the rebate side of a joint and the welt on a side.
//
// Values like their bases; one object serves one host working. Host thread only.

#include "pbz/PbzEnums.h"
#include "working/TarmexJointWorking.h"

class CTarmexNailsAndAdhesiveHole : public CTarmexJointWorking
{
    DECLARE_RUNTIME_CLASS(CTarmexNailsAndAdhesiveHole)
public:
    static constexpr ETarmexJointBack s_eJointBack = ETarmexJointBack::eRebateForHoles;
    CTarmexNailsAndAdhesiveHole();
    // Stores the bar (not owned); members cleared.
    explicit CTarmexNailsAndAdhesiveHole(CPbzWorkPiece* pPiece);
    CTarmexNailsAndAdhesiveHole(const CTarmexNailsAndAdhesiveHole& other) = default;
    CTarmexNailsAndAdhesiveHole& operator=(const CTarmexNailsAndAdhesiveHole& other) = default;
    ~CTarmexNailsAndAdhesiveHole() override = default;

    // Toggles the start/end, left/right and front/back marks by JointID, side, rebates and rotation.
    void SetRefPointChangeParameter() override;
    // JointID, the four condition pairs, the rebate side and the left/right change. False (no lookup,
    // no macros) only for a joint that is not complete (traced).
    bool SetWorkingConditions() override;
    // The measure list over the rebate side (see the source for every measure). Connector measures of
    // connector types 3 and 4 come from the cleat data of the joint's connectors; when none has any, the
    // user is asked once per working whether to go on without them (no stops the job).
    void SetFormulaMeasure() override;
    // For a right-angled butt or reinforced joint of a bar wider than GetMinChamber: the rule rows once
    // more over the other rebate side, truncated and mirrored left/right, after the base's macros.
    void AddExtraMakros() override;

    // The chamber (mm) above which a bar counts as wide, by the bar's system.
    virtual double GetMinChamber() const = 0;

    // State read by the later operations of a run (and by tests).
    PBZ::EProfileSide GetWeltSide() const { return m_eWeltSide; }
    bool IsChangeLeftRight() const { return m_bChangeLeftRight; }
    bool IsInverseSide() const { return m_bInverseSide; }

protected:
    // The bar's system as GetMinChamber and the measures read it: its first system id when above 0,
    // else its second when above 0, else its base.
    long GetPlainSystem() const;
    // The system of the rule key: the base system for use case 231, else the plain system; then the
    // door step.
    long GetKeySystem() const;

    PBZ::EProfileSide m_eWeltSide = PBZ::eSideNone; // the joint's rebate side (4 or 6) once keyed
    bool m_bChangeLeftRight = false; // a butt or reinforced joint on rebate side 6: mirror left/right
    bool m_bInverseSide = false;     // the connector's cleat data says "InverseSide"
    bool m_bCleatDataAsked = false;  // the user was asked about missing cleat data in this run

private:
    // The classification steps of SetWorkingConditions for the key's system; each returns false when
    // the static outside variant ended the classification. A mitre that no rule recognises clears bFound.
    bool ClassifyButtJoint(long lSystem);
    bool ClassifyMitreJoint(long lSystem, bool& bFound);
    // The static outside variant: ProfileType "WithStaticOutsideAngular" and the reinforcements.
    void SetStaticOutsideVariant();
    // The end of a successful classification: the rebate side and the left/right change.
    void SetWeltSide();
};

class CTarmexNailsHole : public CTarmexNailsAndAdhesiveHole
{
    DECLARE_RUNTIME_CLASS(CTarmexNailsHole)
public:
    explicit CTarmexNailsHole(CPbzWorkPiece* pPiece) : CTarmexNailsAndAdhesiveHole(pPiece) {}
    // 81.0 for profile type 261 in systems 30 and 46 (10000.0 for their other types), 34.5 in system
    // 105, 33.5 in 168, 226 and 227, else 26.5.
    double GetMinChamber() const override;
};

class CTarmexAdhesiveHole : public CTarmexNailsAndAdhesiveHole
{
    DECLARE_RUNTIME_CLASS(CTarmexAdhesiveHole)
public:
    explicit CTarmexAdhesiveHole(CPbzWorkPiece* pPiece) : CTarmexNailsAndAdhesiveHole(pPiece) {}
    // 81.0 for profile type 261 in systems 30 and 46 (10000.0 for their other types), 44.5 in systems
    // 86, 119, 154, 155, 169, 170, 171 and 173, else 54.5.
    double GetMinChamber() const override;
};

class CTarmexAdhesiveNailHelper : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexAdhesiveNailHelper)
public:
    CTarmexAdhesiveNailHelper() = default;
    CTarmexAdhesiveNailHelper(const CTarmexAdhesiveNailHelper&) = default;
    CTarmexAdhesiveNailHelper& operator=(const CTarmexAdhesiveNailHelper&) = default;
    ~CTarmexAdhesiveNailHelper() override = default;

    // The rebate side (4 or 6) of the working's joint: for a butt or reinforced joint by the joint's
    // parent profile and the fields beside the joint, for any other joint the side facing away from the
    // joint's long face. REQUIRES: the working's connection.
    static PBZ::EProfileSide CalcWeltSide(CTarmexJointWorking& working);
    // The welt (mm) of the working's bar's rebate on eSide.
    static double CalcWelt(CTarmexJointWorking& working, PBZ::EProfileSide eSide);
};
