#pragma once

// CTarmexSideVentilationWorking: the rule of the side ventilation on one face of a bar. The key
// classifies the bar: frames (use case 8 or 9) by system and profile type, vents (use case 27 in the
// key) by their vent frame type and, in most systems, by rebate shape, second welt and half-shell
// component; an open-out bar says so. The formulas get the profile's measures and the bar's "Chamber",
// the "Welt" of the rebate on the face and "OutReinforce" (mm). A side-4 opening of a bar that is no
// mullion has its left and right exchanged.

#include "pbz/PbzEnums.h"
#include "working/TarmexGeneralWorking.h"

class CTarmexSideVentilationWorking : public CTarmexGeneralWorking
{
    DECLARE_RUNTIME_CLASS(CTarmexSideVentilationWorking)
public:
    CTarmexSideVentilationWorking() = default;
    explicit CTarmexSideVentilationWorking(CPbzWorkPiece* pPiece) : CTarmexGeneralWorking(pPiece) {}
    CTarmexSideVentilationWorking(const CTarmexSideVentilationWorking&) = default;
    CTarmexSideVentilationWorking& operator=(const CTarmexSideVentilationWorking&) = default;

    // The face the openings go into.
    void SetSide(PBZ::EProfileSide eSide) { m_lSide = eSide; }

protected:
    void SetRefPointChangeParameter() override;
    // False for a frame of system 31 and profile type 1 with side id 1155 and for the Ovin BS Glidon
    // window (unless open out): those get no side ventilation.
    bool SetWorkingConditions() override;
    void SetFormulaMeasure() override;

private:
    // The frame's condition text; false when the frame gets no ventilation.
    bool SetFrameConditions();
    void SetVentConditions();

    long m_lSide = 0; // PBZ::EProfileSide
};
