#pragma once

// CTarmexGlazingClipWorking: the rule of a glazing clip: the working type and the bar's system, no
// further key. The formulas get the bar's "Depth", "OutReinforce" and "Chamber" (mm). A side-4 clip has
// its left and right exchanged.

#include "eav/CalcFormula.h"
#include "pbz/PbzEnums.h"
#include "working/TarmexGeneralWorking.h"

class CTarmexGlazingClipWorking : public CTarmexGeneralWorking
{
    DECLARE_RUNTIME_CLASS(CTarmexGlazingClipWorking)
public:
    CTarmexGlazingClipWorking() = default;
    CTarmexGlazingClipWorking(CPbzWorkPiece* pPiece, PBZ::EProfileSide eSide) : CTarmexGeneralWorking(pPiece), m_eWorkSide(eSide) {}
    CTarmexGlazingClipWorking(const CTarmexGlazingClipWorking&) = default;
    CTarmexGlazingClipWorking& operator=(const CTarmexGlazingClipWorking&) = default;

    PBZ::EProfileSide GetWorkSide() const { return m_eWorkSide; }
    void SetWorkSide(PBZ::EProfileSide eSide) { m_eWorkSide = eSide; }

    // The formula engine over the bar's "Depth", "OutReinforce" and "Chamber" that the clips, the
    // half-shell holders and the anchor plates give their rules.
    static CEavCalcFormula MakeProfileFormula(const CPbzWorkPiece& piece);

protected:
    void SetRefPointChangeParameter() override;
    bool SetWorkingConditions() override;
    void SetFormulaMeasure() override;

private:
    PBZ::EProfileSide m_eWorkSide = PBZ::eSideNone;
};
