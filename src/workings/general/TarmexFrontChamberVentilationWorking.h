#pragma once

// CTarmexFrontChamberVentilationWorking: the rule of a front-chamber ventilation slot: use case 8 and
// the bar's system, no conditions. The formulas get no measures: the driver places the slots.

#include "working/TarmexGeneralWorking.h"

class CTarmexFrontChamberVentilationWorking : public CTarmexGeneralWorking
{
    DECLARE_RUNTIME_CLASS(CTarmexFrontChamberVentilationWorking)
public:
    CTarmexFrontChamberVentilationWorking() = default;
    explicit CTarmexFrontChamberVentilationWorking(CPbzWorkPiece* pPiece) : CTarmexGeneralWorking(pPiece) {}
    CTarmexFrontChamberVentilationWorking(const CTarmexFrontChamberVentilationWorking&) = default;
    CTarmexFrontChamberVentilationWorking& operator=(const CTarmexFrontChamberVentilationWorking&) = default;

protected:
    bool SetWorkingConditions() override;
};
