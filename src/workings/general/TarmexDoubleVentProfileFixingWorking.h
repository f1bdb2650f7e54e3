#pragma once

// CTarmexDoubleVentProfileFixingWorking: the rule of the double-vent profile fixing. Double vents of
// use case 231 key the Vantrix fitting with its place (at the frame or at the vent) or a coupling piece
// at a mitre beyond the middle; other bars key whether the profile is narrow, a barrier-free sill, a
// window lock of the passive leaf and the weight class of a tilt-slide fitting. The formulas get the
// profile's measures, "OutReinforce", "Chamber" and the handle height "HandlePosInside" (mm). A
// bar without a field counts as one of opening type and code -1 without fittings.

#include "pbz/PbzEnums.h"
#include "working/TarmexGeneralWorking.h"

class CTarmexDoubleVentProfileFixingWorking : public CTarmexGeneralWorking
{
    DECLARE_RUNTIME_CLASS(CTarmexDoubleVentProfileFixingWorking)
public:
    CTarmexDoubleVentProfileFixingWorking() = default;
    explicit CTarmexDoubleVentProfileFixingWorking(CPbzWorkPiece* pPiece) : CTarmexGeneralWorking(pPiece) {}
    CTarmexDoubleVentProfileFixingWorking(const CTarmexDoubleVentProfileFixingWorking&) = default;
    CTarmexDoubleVentProfileFixingWorking& operator=(const CTarmexDoubleVentProfileFixingWorking&) = default;

    PBZ::EProfileSide GetSide() const { return m_eSide; }
    void SetSide(PBZ::EProfileSide eSide) { m_eSide = eSide; }

protected:
    void SetRefPointChangeParameter() override;
    bool SetWorkingConditions() override;
    void SetFormulaMeasure() override;

private:
    PBZ::EProfileSide m_eSide = PBZ::eSideNone; // kept for the callers; the rule does not read it
};
