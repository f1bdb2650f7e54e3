#pragma once

// CTarmexHalfSchellHolderWorking: the rule of a half-shell holder: the working type and the bar's base
// system; vents of use case 27 key it, frames, mullions and transoms (use cases 8 to 10) the condition
// "Dichtungsnut beideseitig" ("1" when both long faces have a rebate deeper than 0.1 mm). The formulas
// get the bar's "Depth", "OutReinforce" and "Chamber". A side-4 holder has its left and right exchanged.

#include "pbz/PbzEnums.h"
#include "working/TarmexGeneralWorking.h"

class CTarmexHalfSchellHolderWorking : public CTarmexGeneralWorking
{
    DECLARE_RUNTIME_CLASS(CTarmexHalfSchellHolderWorking)
public:
    CTarmexHalfSchellHolderWorking() = default;
    CTarmexHalfSchellHolderWorking(CPbzWorkPiece* pPiece, PBZ::EProfileSide eSide)
        : CTarmexGeneralWorking(pPiece), m_eWorkSide(eSide)
    {
    }
    CTarmexHalfSchellHolderWorking(const CTarmexHalfSchellHolderWorking&) = default;
    CTarmexHalfSchellHolderWorking& operator=(const CTarmexHalfSchellHolderWorking&) = default;

    PBZ::EProfileSide GetWorkSide() const { return m_eWorkSide; }
    void SetWorkSide(PBZ::EProfileSide eSide) { m_eWorkSide = eSide; }

protected:
    void SetRefPointChangeParameter() override;
    bool SetWorkingConditions() override;
    void SetFormulaMeasure() override;

private:
    PBZ::EProfileSide m_eWorkSide = PBZ::eSideNone;
};
