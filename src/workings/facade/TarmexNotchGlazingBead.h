#pragma once

// CTarmexNotchGlazingBead (working type 254): the notch of a glazing bead at a joint of a system-42 bar, keyed by "NotchGlazingBead" and the
// profile types of the bar and of the joined profile ("PrType%ld", "ConnPrType%ld"). The rules see
// "Distance", the joint's distance along the bar (mm). Built with the default constructor. A value.

#include "workings/facade/TarmexFacade.h"
#include "workings/facade/TarmexGasketPunchMarkBase.h"

class CTarmexNotchGlazingBead : public CTarmexFacade, public CTarmexGasketPunchMarkBase
{
    DECLARE_RUNTIME_CLASS(CTarmexNotchGlazingBead)
public:
    static constexpr const wchar_t* s_strKeyWord = L"NotchGlazingBead";

    CTarmexNotchGlazingBead() = default;
    CTarmexNotchGlazingBead(const CTarmexNotchGlazingBead& other) = default;
    CTarmexNotchGlazingBead& operator=(const CTarmexNotchGlazingBead& other) = default;
    ~CTarmexNotchGlazingBead() override = default;

    void SetFormulaMeasure(CEavCalcFormula& formula) override;
    void SetNamesAndDatas() override;
    // Every macro stays as it is when the dispatcher adds it; on a joint of side 4 R and L are exchanged.
    void ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros) override;
};
