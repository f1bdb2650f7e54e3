#pragma once

// CTarmexCouplingProfileFixingWorking: the rule of the coupling-profile fixing: the bar's use case and
// system, and "SHFCouplingProfile narrow" ("1" for a profile narrower than 40 mm; a vent takes it
// from the working's "CouplingProfileNarrow"). The formulas get the profile's measures and "Length".
// A vertical bar turned in the construction has its faces exchanged to match.

#include "pbz/PbzEnums.h"
#include "working/TarmexGeneralWorking.h"

class CTarmexCouplingProfileFixingWorking : public CTarmexGeneralWorking
{
    DECLARE_RUNTIME_CLASS(CTarmexCouplingProfileFixingWorking)
public:
    CTarmexCouplingProfileFixingWorking() = default;
    explicit CTarmexCouplingProfileFixingWorking(CPbzWorkPiece* pPiece) : CTarmexGeneralWorking(pPiece) {}
    CTarmexCouplingProfileFixingWorking(const CTarmexCouplingProfileFixingWorking&) = default;
    CTarmexCouplingProfileFixingWorking& operator=(const CTarmexCouplingProfileFixingWorking&) = default;

    PBZ::EProfileSide GetSide() const { return m_eSide; }
    void SetSide(PBZ::EProfileSide eSide) { m_eSide = eSide; }

protected:
    void SetRefPointChangeParameter() override;
    bool SetWorkingConditions() override;
    void SetFormulaMeasure() override;

private:
    PBZ::EProfileSide m_eSide = PBZ::eSideNone; // the face the driver chose; the rule does not read it
};
