#pragma once

// CTarmexNotchFacadeTop (working type 253): the notch at the top of a facade bar of systems 51 and 42.
// The notch values ("NotchM1", "NotchM2") come from the use cases of bar and joined profile; without a
// first value above 0.1 there is no key. Built with the default constructor. A value.

#include "workings/facade/FacadeNotchSupport.h"
#include "workings/facade/TarmexFacade.h"

class CTarmexNotchFacadeTop : public CTarmexFacade
{
    DECLARE_RUNTIME_CLASS(CTarmexNotchFacadeTop)
public:
    static constexpr const wchar_t* s_strNotchTop = L"NotchTop";

    CTarmexNotchFacadeTop() { Init(); }
    CTarmexNotchFacadeTop(CPbzWorkPiece* pPiece, CPbzWorking* pWorking);
    CTarmexNotchFacadeTop(const CTarmexNotchFacadeTop& other) = default;
    CTarmexNotchFacadeTop& operator=(const CTarmexNotchFacadeTop& other) = default;
    ~CTarmexNotchFacadeTop() override = default;

    void Init();

    void SetFormulaMeasure(CEavCalcFormula& formula) override;
    void SetNamesAndDatas() override;
    // On side 2: R/L and A/E exchanged at a right angle, only A/E otherwise.
    void ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros) override;

    double GetNotchM1() const { return m_dNotchM1; }
    double GetNotchM2() const { return m_dNotchM2; }

private:
    double m_dNotchM1 = 0.0;
    double m_dNotchM2 = 0.0;
    FacadeNotch::SAngles m_angles;
};
