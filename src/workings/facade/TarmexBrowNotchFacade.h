#pragma once

// CTarmexBrowNotchFacade (working type 216): the brow notch of Korsa50 transoms and mullions. Key:
// "BrowNotching" for a middle transom meeting a level-2 middle transom, or a bar deeper than 6.5 mm
// meeting a Korsa50s mullion; the angle word in Name5 and "Corner" in Name6 for an inclined joint.
// The rules see "ProfDe" and "HorzAngle" at an oblique joint and "Alpha" when it rises. Built on bar
// and working. A value.

#include "workings/facade/FacadeNotchSupport.h"
#include "workings/facade/TarmexFacade.h"

class CTarmexBrowNotchFacade : public CTarmexFacade
{
    DECLARE_RUNTIME_CLASS(CTarmexBrowNotchFacade)
public:
    static constexpr const wchar_t* s_strBrowNotching = L"BrowNotching";

    CTarmexBrowNotchFacade() { Init(); }
    CTarmexBrowNotchFacade(CPbzWorkPiece* pPiece, CPbzWorking* pWorking);
    CTarmexBrowNotchFacade(const CTarmexBrowNotchFacade& other) = default;
    CTarmexBrowNotchFacade& operator=(const CTarmexBrowNotchFacade& other) = default;
    ~CTarmexBrowNotchFacade() override = default;

    void Init();

    void SetFormulaMeasure(CEavCalcFormula& formula) override;
    void SetNamesAndDatas() override;
    // On side 2 A and E are exchanged in every macro.
    void ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros) override;

private:
    double m_dDepth = 0.0;           // the bar's depth (mm)
    bool m_bDrainageL2 = false;      // the bar drains on level 2
    bool m_bMiddleTransom = false;   // the bar is a Korsa50s middle transom
    bool m_bConnMullion = false;     // the joined profile is a Korsa50s mullion
    bool m_bConnMiddleTransom = false;
    bool m_bConnDrainageL2 = false;
    long m_lConnProfileType = 0;
    double m_dConnIMeasure = 0.0;
    FacadeNotch::SAngles m_angles;
};
