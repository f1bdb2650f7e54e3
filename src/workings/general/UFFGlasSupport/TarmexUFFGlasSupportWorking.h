#pragma once

// CTarmexUFFGlasSupportWorking: the rule of a unitised-facade glass support: the bar's use case and
// system, "PrType<profile type>" = "0" and "IsolatorSize<tenths of the isolator>" = "0" (0 when the
// profile gives no "dIsolatorSize"). The formulas get "Depth", "OutReinforce" (the rebate's welt depth
// less 5 for the AK and SL T- and L-profiles with a welt depth of 14 or 15), "Chamber" and "Welt" (mm).

#include "pbz/PbzEnums.h"
#include "working/TarmexGeneralWorking.h"

class CPbzField;

class CTarmexUFFGlasSupportWorking : public CTarmexGeneralWorking
{
    DECLARE_RUNTIME_CLASS(CTarmexUFFGlasSupportWorking)
public:
    CTarmexUFFGlasSupportWorking() = default;
    CTarmexUFFGlasSupportWorking(CPbzWorkPiece* pPiece, CPbzField* pField) : CTarmexGeneralWorking(pPiece), m_pField(pField) {}
    CTarmexUFFGlasSupportWorking(const CTarmexUFFGlasSupportWorking&) = default;
    CTarmexUFFGlasSupportWorking& operator=(const CTarmexUFFGlasSupportWorking&) = default;

    void SetField(CPbzField* pField) { m_pField = pField; }

protected:
    // A side-6 support would have its left and right exchanged; the driver sets no side.
    void SetRefPointChangeParameter() override;
    bool SetWorkingConditions() override;
    void SetFormulaMeasure() override;

private:
    CPbzField* m_pField = nullptr; // not owned; not read by the rule
    long m_lSide = 0;              // PBZ::EProfileSide
};
