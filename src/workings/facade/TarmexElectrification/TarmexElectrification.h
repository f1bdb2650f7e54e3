#pragma once

// CTarmexElectrification (working type 246): the electrification passage through a Tolvo50 bar at a
// joint on the bar, keyed "PrType%ld" with "Rectangular" in Name4. The rules see "Distance". Built on
// bar and working. A value.

#include "workings/facade/TarmexFacade.h"

class CTarmexElectrification : public CTarmexFacade
{
    DECLARE_RUNTIME_CLASS(CTarmexElectrification)
public:
    CTarmexElectrification(CPbzWorkPiece* pPiece, CPbzWorking* pWorking);
    CTarmexElectrification(const CTarmexElectrification& other) = default;
    CTarmexElectrification& operator=(const CTarmexElectrification& other) = default;
    ~CTarmexElectrification() override = default;

    void Init();
    void SetFormulaMeasure(CEavCalcFormula& formula) override;
    void SetNamesAndDatas() override;
    // Every macro stays as it is when added; on side 4 R and L are exchanged.
    void ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros) override;

private:
    double m_dDistance = 0.0;
    bool m_bRectangular = false;
};
