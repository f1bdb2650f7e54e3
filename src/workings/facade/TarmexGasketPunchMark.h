#pragma once

// CTarmexGasketPunchMark (working type 228): the punch mark of a facade gasket at a joint of the bar.
// Keyed by "GasketPunchMark" (and "Rectangular" at a right angle) by the bar's system: Tolvo 50 only on
// profile type 929; Korsa 50 Plus S not on profile type 127, and only on machine 30343 or a profile
// less than 250 mm deep; Korsa Plus not on profile type 127, with the profile type ("PrType84") and the
// partner joint's side ("Rechts", "Links") for use case 44 of profile type 84. The rules see "Distance",
// the joint's distance along the bar (mm). Built with the default constructor. A value.

#include "workings/facade/TarmexFacade.h"
#include "workings/facade/TarmexGasketPunchMarkBase.h"

class CTarmexGasketPunchMark : public CTarmexFacade, public CTarmexGasketPunchMarkBase
{
    DECLARE_RUNTIME_CLASS(CTarmexGasketPunchMark)
public:
    static constexpr const wchar_t* s_strKeyWord = L"GasketPunchMark";

    CTarmexGasketPunchMark() = default;
    CTarmexGasketPunchMark(const CTarmexGasketPunchMark& other) = default;
    CTarmexGasketPunchMark& operator=(const CTarmexGasketPunchMark& other) = default;
    ~CTarmexGasketPunchMark() override = default;

    void SetFormulaMeasure(CEavCalcFormula& formula) override;
    void SetNamesAndDatas() override;
    // The macros of use case 44 with profile type 84, and of every Korsa Plus bar, stay as they are
    // when the dispatcher adds them.
    void ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros) override;
};
