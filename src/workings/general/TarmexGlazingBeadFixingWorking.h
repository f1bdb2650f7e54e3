#pragma once

// CTarmexGlazingBeadFixingWorking: the rule of the glazing-bead fixing: the bar's use case and base
// system, and the working's "FixingType" as Type (0 without). The formula gets "Length". A left or
// top bead has its left and right exchanged.

#include "pbz/PbzEnums.h"
#include "working/TarmexGeneralWorking.h"

class CTarmexGlazingBeadFixingWorking : public CTarmexGeneralWorking
{
    DECLARE_RUNTIME_CLASS(CTarmexGlazingBeadFixingWorking)
public:
    CTarmexGlazingBeadFixingWorking() = default;
    explicit CTarmexGlazingBeadFixingWorking(CPbzWorkPiece* pPiece) : CTarmexGeneralWorking(pPiece) {}
    CTarmexGlazingBeadFixingWorking(const CTarmexGlazingBeadFixingWorking&) = default;
    CTarmexGlazingBeadFixingWorking& operator=(const CTarmexGlazingBeadFixingWorking&) = default;

protected:
    void SetRefPointChangeParameter() override;
    bool SetWorkingConditions() override;
    void SetFormulaMeasure() override;
};
