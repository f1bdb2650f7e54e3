#pragma once

// CTarmexTCleat2Level (working type 221): the T-cleat of a transom whose drainage level differs from
// that of the connected profile. The rules see "Distance", "DistanceV", "M2Angle" and "Length" (the
// bar's). The key: "TCleat2Level" where the bar drains higher, with "Rectangular", "VariableUp" or
// "VariableDown". Built with the bar and the working.

#include "workings/facade/TarmexFacade.h"

class CTarmexTCleat2Level : public CTarmexFacade
{
    DECLARE_RUNTIME_CLASS(CTarmexTCleat2Level)
public:
    static constexpr const wchar_t* s_strKeyWord = L"TCleat2Level";

    CTarmexTCleat2Level() { Init(); }
    CTarmexTCleat2Level(CPbzWorkPiece* pPiece, CPbzWorking* pWorking);
    ~CTarmexTCleat2Level() override = default;

    void Init();

    void SetFormulaMeasure(CEavCalcFormula& formula) override;
    void SetNamesAndDatas() override;
    void ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros) override;

private:
    double m_dDistance = 0.0;
    bool m_bConnectedDrainageL2 = false;
    long m_lConnectedDrainageLevel = 0;
    long m_lDrainageLevel = 0;
    bool m_bConnectedTransom = false;
    bool m_bRectangular = false;
    bool m_bRising = false;
    double m_dM2Angle = 0.0;
    double m_dDistanceV = 0.0;
};
