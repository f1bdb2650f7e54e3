#pragma once

// CTarmexAnchorPlateWorking: the rule of an anchor plate: the working type, the bar's use case and
// system, no conditions. The formulas get the bar's "Depth", "OutReinforce" and "Chamber". A side-4
// plate has its left and right exchanged.

#include "pbz/PbzEnums.h"
#include "working/TarmexGeneralWorking.h"

class CTarmexAnchorPlateWorking : public CTarmexGeneralWorking
{
    DECLARE_RUNTIME_CLASS(CTarmexAnchorPlateWorking)
public:
    CTarmexAnchorPlateWorking() = default;
    CTarmexAnchorPlateWorking(CPbzWorkPiece* pPiece, PBZ::EProfileSide eSide) : CTarmexGeneralWorking(pPiece), m_eWorkSide(eSide) {}
    CTarmexAnchorPlateWorking(const CTarmexAnchorPlateWorking&) = default;
    CTarmexAnchorPlateWorking& operator=(const CTarmexAnchorPlateWorking&) = default;

    PBZ::EProfileSide GetWorkSide() const { return m_eWorkSide; }
    void SetWorkSide(PBZ::EProfileSide eSide) { m_eWorkSide = eSide; }

protected:
    void SetRefPointChangeParameter() override;
    bool SetWorkingConditions() override;
    void SetFormulaMeasure() override;

private:
    PBZ::EProfileSide m_eWorkSide = PBZ::eSideNone;
};
