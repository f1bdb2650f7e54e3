#pragma once

// CTarmexDrainageWorking: the rule-table working of drainage (general working type 101). The drainage
// drivers construct one for every drainage position they lay out, hand it the field, the opening data
// and the drainage kind, and run the base's Go. It decides the rule key of table "GeneralWorking":
// WorkID, Type (the drainage kind unless the driver set one), UseCaseID and System, and the two
// condition pairs, built by the cover-drainage rules for every kind but 2 and by the open-drainage rules
// for kind 2 ("OpenDrainage"); it refuses the profiles that get no drainage at all. The rule formulas
// see "Depth", "OutReinforce", "Chamber" and "Welt" (mm); work side 6 exchanges R and L.
//
// A value: copies share the bar and the field. Host thread only.

#include "pbz/PbzEnums.h"
#include "working/TarmexGeneralWorking.h"


class CPbzField;
class CPbzProfile;

class CTarmexDrainageWorking : public CTarmexGeneralWorking
{
    DECLARE_RUNTIME_CLASS(CTarmexDrainageWorking)
public:
    // No bar, no field, every other member 0.
    CTarmexDrainageWorking();
    // On the bar pPiece for the field pField (both not owned; the field may be null).
    CTarmexDrainageWorking(CPbzWorkPiece* pPiece, CPbzField* pField);
    CTarmexDrainageWorking(const CTarmexDrainageWorking& other) = default;
    CTarmexDrainageWorking& operator=(const CTarmexDrainageWorking& other) = default;
    ~CTarmexDrainageWorking() override = default;

    void SetField(CPbzField* pField) { m_pField = pField; }
    void SetWorkSide(PBZ::EProfileSide eSide) { m_eWorkSide = eSide; }
    PBZ::EProfileSide GetWorkSide() const { return m_eWorkSide; }
    void SetOpeningType(long lOpeningType) { m_lOpeningType = lOpeningType; }
    long GetOpeningType() const { return m_lOpeningType; }
    void SetOpeningCode(long lOpeningCode) { m_lOpeningCode = lOpeningCode; }
    long GetOpeningCode() const { return m_lOpeningCode; }
    void SetOpeningKind(long lOpeningKind) { m_lOpeningKind = lOpeningKind; }
    long GetOpeningKind() const { return m_lOpeningKind; }
    // A CTarmexDrainage::EDrainageType number.
    void SetDrainageType(long lDrainageType) { m_lDrainageType = lDrainageType; }
    long GetDrainageType() const { return m_lDrainageType; }
    // The position lies under a fixed glazing.
    void SetFixGlasing(bool bFixGlasing) { m_lFixGlasing = bFixGlasing ? 1 : 0; }
    bool IsFixGlasing() const { return m_lFixGlasing != 0; }

    // Hooks of the rule evaluation -------------------------------------------------------------------
    // Work side 6: R and L exchanged in every macro.
    void SetRefPointChangeParameter() override;
    // The rule key; false when the position gets no drainage, which is named in the job summary.
    bool SetWorkingConditions() override;
    // "Depth", "OutReinforce", "Chamber", "Welt".
    void SetFormulaMeasure() override;

private:
    // The rule key as SetWorkingConditions builds it, without the summary's words.
    bool SetDrainageConditions();
    // The field's rebate profile drains the position itself: named once in the job summary.
    void TellRebate(const CPbzProfile& rebate);
    bool SetCoverDrainageWorkingConditions();
    bool SetOpenDrainageWorkingConditions();
    // The profile types both builders name alike (centre glazing, Vantrix outside, Pivora); true when
    // the type's row answered the builder.
    bool SetSharedProfileTypeConditions();
    // The pairs of a fold-sliding frame (system 111): wall attachment, opening code, start-rail notch.
    void SetFoldSlidingFrameConditions();
    // The cover-drainage pairs by use-case id (8, 27, 31, 359); each answers the builder's answer.
    bool SetCoverOuterFrameConditions(long lSystem);
    void SetCoverFEBLConditions(long lSystem);
    void SetCoverVentConditions(long lSystem);
    // The open-drainage pairs of the fixed-glazing and the sliding systems.
    void SetOpenFixedGlazingConditions(long lSystem);
    void SetOpenSlidingConditions(long lSystem);
    // "PrASchale" in pair 2: the first component of the profile in Wert2. bRefuseEmpty: false without one.
    bool SetComponentCondition(bool bRefuseEmpty);

    // Small helpers over the bar --------------------------------------------------------------------
    void SetProfileType(const CString& strValue) { SetExtraName(L"ProfileType", 1); SetExtraValue(strValue, 1); }
    // The system the builders key by: the stored one (a pseudo system less 20000) with the door step.
    long GetBuilderSystem() const;
    // The bar's profile (a split article: the profile it was cut from) has the profile side id.
    bool HasProfileSide(long lSideID) const;
    CEavAttrList GetMeasures() const;
    CString GetVentFrameType(long lSystem) const;

    CPbzField* m_pField = nullptr;                 // the field of this position; not owned, may be null
    PBZ::EProfileSide m_eWorkSide = PBZ::eSideNone; // the side the drainage is cut into
    long m_lOpeningType = 0;                       // of the field
    long m_lOpeningCode = 0;                       // of the field
    long m_lOpeningKind = 0;                       // of the field
    long m_lDrainageType = 0;                      // CTarmexDrainage::EDrainageType
    bool m_bConditionTold = false;                 // SetWorkingConditions named its refusal already
    long m_lFixGlasing = 0;                        // 1: under a fixed glazing
};

