#pragma once

// CTarmexFixingWorking: the rule-table working of the fixing holes (general working type 104). The
// fixing driver (CTarmexFixing) constructs one on the bar for every stretch or position it lays out,
// gives it the work side and runs the base's Go with the host working. The working keys table
// "GeneralWorking" by the host working's "FixingType" (Type), the use case (1 for retaining-pin plates,
// else 8), the bar's system and two condition pairs chosen by system and profile type; the formulas
// see "OutReinforce", "Depth", "Chamber" and "Reinforce" (mm). Work side 6 exchanges R and L.
//
// A value: copies share the bar and the host working. Host thread only.

#include "pbz/PbzEnums.h"
#include "working/TarmexGeneralWorking.h"

class CTarmexFixingWorking : public CTarmexGeneralWorking
{
    DECLARE_RUNTIME_CLASS(CTarmexFixingWorking)
public:
    // No bar; work side 0.
    CTarmexFixingWorking() = default;
    // On the bar pPiece (not owned); work side 0.
    explicit CTarmexFixingWorking(CPbzWorkPiece* pPiece) : CTarmexGeneralWorking(pPiece) {}
    CTarmexFixingWorking(const CTarmexFixingWorking& other) = default;
    CTarmexFixingWorking& operator=(const CTarmexFixingWorking& other) = default;
    ~CTarmexFixingWorking() override = default;

    // The face of the bar the fixings are drilled into (4 or 6; 0 when the driver sets none).
    void SetWorkSide(PBZ::EProfileSide eSide) { m_eWorkSide = eSide; }
    PBZ::EProfileSide GetWorkSide() const { return m_eWorkSide; }

    // Hooks of the rule evaluation -------------------------------------------------------------------
    // Work side 6: R and L exchanged; profile type 562 clamped in position 2 or 7: O and U exchanged.
    void SetRefPointChangeParameter() override;
    // The rule key (see the source for the classification). Always true: a key without rows only
    // yields no macros.
    bool SetWorkingConditions() override;
    // "OutReinforce", "Depth", "Chamber", "Reinforce" of the bar (mm).
    void SetFormulaMeasure() override;

private:
    // The pairs after the first-pair and second-pair rules, by profile type (last step of the key).
    void SetProfileTypeConditions(long lSystem, long lProfileType);

    PBZ::EProfileSide m_eWorkSide = PBZ::eSideNone; // face the fixings go into
};
