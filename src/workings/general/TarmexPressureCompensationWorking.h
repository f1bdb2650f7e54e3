#pragma once

// CTarmexPressureCompensationWorking: the rule-table working of a pressure-compensation opening
// (general working type 108). Its key: WorkID the working type, Type 0, UseCaseID 8, the bar's
// effective system and "OpeningCode" / "1"; the formulas get no measures and the reference points stay.
// A value, like its base. Host thread only.

#include "working/TarmexGeneralWorking.h"

class CTarmexPressureCompensationWorking : public CTarmexGeneralWorking
{
    DECLARE_RUNTIME_CLASS(CTarmexPressureCompensationWorking)
public:
    // On the bar pPiece (not owned).
    explicit CTarmexPressureCompensationWorking(CPbzWorkPiece* pPiece);

    // The key above; always true.
    bool SetWorkingConditions() override;
};
