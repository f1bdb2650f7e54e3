#pragma once

// CTarmexMillingSashBar (working type 256): the milling of a sash bar at a right-angled joint of a system-42 bar with a profile of use
// case 397 or 399, keyed by "MillingSashbar". The rules see "Distance", the joint's distance along the
// bar (mm), and "BarHeight", the bar height of the bar's article (mm). Built with the default constructor. A value.

#include "workings/facade/TarmexFacade.h"
#include "workings/facade/TarmexGasketPunchMarkBase.h"

class CTarmexMillingSashBar : public CTarmexFacade, public CTarmexGasketPunchMarkBase
{
    DECLARE_RUNTIME_CLASS(CTarmexMillingSashBar)
public:
    static constexpr const wchar_t* s_strKeyWord = L"MillingSashbar";

    CTarmexMillingSashBar() = default;
    CTarmexMillingSashBar(const CTarmexMillingSashBar& other) = default;
    CTarmexMillingSashBar& operator=(const CTarmexMillingSashBar& other) = default;
    ~CTarmexMillingSashBar() override = default;

    void SetFormulaMeasure(CEavCalcFormula& formula) override;
    void SetNamesAndDatas() override;
    // Every macro stays as it is when the dispatcher adds it; on a joint of side 4 R and L are exchanged.
    void ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros) override;
};
