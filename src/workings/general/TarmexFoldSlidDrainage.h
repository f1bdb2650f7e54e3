#pragma once

// CTarmexFoldSlidDrainage: the drainage of the bars of fold-sliding elements (system 111). Such a bar
// is not cut into fields: the joints of its face 4 are paired, each pair of one leaf is one stretch,
// and each stretch gets one drainage position near either end (the second measured from the bar's far
// end), a middle one on bottom rails without an opening code (use case 196), and rebate notches on the
// vents of use case 201. The drainage driver hands such a bar whole to this driver.
//
// Created for one host working and destroyed after Go. A value: copies share the bar and the working.

#include "workings/general/TarmexDrainage.h"

class CTarmexFoldSlidDrainage : public CTarmexDrainage
{
    DECLARE_RUNTIME_CLASS(CTarmexFoldSlidDrainage)
public:
    CTarmexFoldSlidDrainage() = default;
    // On the bar pPiece (not owned).
    explicit CTarmexFoldSlidDrainage(CPbzWorkPiece* pPiece) : CTarmexDrainage(pPiece) {}
    CTarmexFoldSlidDrainage(const CTarmexFoldSlidDrainage& other) = default;
    CTarmexFoldSlidDrainage& operator=(const CTarmexFoldSlidDrainage& other) = default;
    ~CTarmexFoldSlidDrainage() override = default;

    // All drainage and notch macros of the bar, in the order they are made; empty when it gets none
    // (no face 4, no joint on it, use case 32, no rule row). REQUIRES: a bar and pWorking not null.
    CTVector<CTarmexMacro> Go(CPbzWorking* pWorking) override;

private:
    using CTarmexDrainage::SetWorking; // the field layout is not used here
    // One drainage evaluation for the stretch from dStart to dEnd (mm), its macros placed near either
    // end of it and appended to vctResult.
    void SetWorking(double dStart, double dEnd, long lOpeningType, long lOpeningCode, long lDrainageType,
                    CTVector<CTarmexMacro>& vctResult);
};
