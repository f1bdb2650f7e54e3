#pragma once

// CTarmexUFFSideVentilationWorking: the rule of a unitised-facade side-ventilation opening: the bar's
// use case and system, the segment code the driver sets as Type, and "SG" for an SG member of the
// unitised facade or "V8" for a system-232 article that begins with "0" (Name1, its value "-1").
// The formulas get no measures. A side-4 opening has its left and right exchanged.

#include "pbz/PbzEnums.h"
#include "working/TarmexGeneralWorking.h"

class CTarmexUFFSideVentilationWorking : public CTarmexGeneralWorking
{
    DECLARE_RUNTIME_CLASS(CTarmexUFFSideVentilationWorking)
public:
    CTarmexUFFSideVentilationWorking() = default;
    explicit CTarmexUFFSideVentilationWorking(CPbzWorkPiece* pPiece) : CTarmexGeneralWorking(pPiece) {}
    CTarmexUFFSideVentilationWorking(const CTarmexUFFSideVentilationWorking&) = default;
    CTarmexUFFSideVentilationWorking& operator=(const CTarmexUFFSideVentilationWorking&) = default;

    void SetSide(PBZ::EProfileSide eSide) { m_lSide = eSide; }

protected:
    void SetRefPointChangeParameter() override;
    bool SetWorkingConditions() override;

private:
    long m_lSide = 0; // PBZ::EProfileSide
};
