#pragma once

// CTarmexTopVentilationWorking: the rule of a top ventilation slot: use case 8 and the bar's
// system, with the condition "ProfileType" = "Ovin BS Glidon" for that window. The formulas get no
// measures: the driver places the slots.

#include "working/TarmexGeneralWorking.h"

class CTarmexTopVentilationWorking : public CTarmexGeneralWorking
{
    DECLARE_RUNTIME_CLASS(CTarmexTopVentilationWorking)
public:
    CTarmexTopVentilationWorking() = default;
    explicit CTarmexTopVentilationWorking(CPbzWorkPiece* pPiece) : CTarmexGeneralWorking(pPiece) {}
    CTarmexTopVentilationWorking(const CTarmexTopVentilationWorking&) = default;
    CTarmexTopVentilationWorking& operator=(const CTarmexTopVentilationWorking&) = default;

protected:
    bool SetWorkingConditions() override;
};
