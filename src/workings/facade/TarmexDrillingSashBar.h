#pragma once

// CTarmexDrillingSashBar (working type 255): the drilling of a sash bar at a joint of a system-42 bar, keyed by "DrillingSashbar" and the
// profile types of the bar and of the joined profile ("PrType%ld", "ConnPrType%ld"). The rules see
// "Distance", the joint's distance along the bar (mm). Built with the default constructor. A value.

#include "workings/facade/TarmexFacade.h"
#include "workings/facade/TarmexGasketPunchMarkBase.h"

class CTarmexDrillingSashBar : public CTarmexFacade, public CTarmexGasketPunchMarkBase
{
    DECLARE_RUNTIME_CLASS(CTarmexDrillingSashBar)
public:
    static constexpr const wchar_t* s_strKeyWord = L"DrillingSashbar";

    CTarmexDrillingSashBar() = default;
    CTarmexDrillingSashBar(const CTarmexDrillingSashBar& other) = default;
    CTarmexDrillingSashBar& operator=(const CTarmexDrillingSashBar& other) = default;
    ~CTarmexDrillingSashBar() override = default;

    void SetFormulaMeasure(CEavCalcFormula& formula) override;
    void SetNamesAndDatas() override;
    // Every macro stays as it is when the dispatcher adds it; on a joint of side 4 R and L are exchanged.
    void ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros) override;
};
