#pragma once

// CTarmexLongDrillingHoleFacade (working type 218): the long drilling hole through a facade bar at a
// T-cleat joint. The rules see the hole measure "MassM1" (from the facade file, the joint's angles and
// both profiles' systems and kinds), "HorzAngle" at an oblique joint and "NotchMass" on systems 42, 233
// and 232; the key depends on the facade system. Macros 2 and 15 without a first measure are dropped.
// Built on bar and working. A value.
//
// The fields are not reset when the base retries under another system: a rule that leaves the hole
// measure unchanged keeps the first pass's value, as do the angle and turned-profile flags.

#include "workings/facade/TarmexFacade.h"

class CTarmexLongDrillingHoleFacade : public CTarmexFacade
{
    DECLARE_RUNTIME_CLASS(CTarmexLongDrillingHoleFacade)
public:
    // It takes the joint's T-cleat type and number ("tCleatType", "tCleatTypeNr") from the joint back where the joint names none.
    static constexpr ETarmexJointBack s_eJointBack = ETarmexJointBack::eTCleatTypeAndNr;
    static constexpr const wchar_t* s_strLongDrillingHole = L"LongDrillingHole";

    CTarmexLongDrillingHoleFacade() { Init(); }
    CTarmexLongDrillingHoleFacade(CPbzWorkPiece* pPiece, CPbzWorking* pWorking);
    CTarmexLongDrillingHoleFacade(const CTarmexLongDrillingHoleFacade& other) = default;
    CTarmexLongDrillingHoleFacade& operator=(const CTarmexLongDrillingHoleFacade& other) = default;
    ~CTarmexLongDrillingHoleFacade() override = default;

    void Init();

    void SetFormulaMeasure(CEavCalcFormula& formula) override;
    void SetNamesAndDatas() override;
    bool AreMacroMassesOK(const CTarmexMacro& macro, const CString& strM1, const std::map<long, long>& mapMasses) override;
    // On side 2: A/E exchanged, and R/L too at a right angle of a profile that is not turned.
    void ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros) override;

    double GetHoleMeasure() const { return m_dHole; }


protected:
    void ReportNoMacroTaken(long lDropped) override;
private:
    // The hole measure of the joint before gasket and inclination (first matching rule).
    void SetHoleMeasure(double dAngle, bool bTransom, bool bConnSplitMullion, double& rdNotch);
    // The bar's cut angles at the joint's end (FacadeNotch::AreAdaptAnglesRight), each flag on its own,
    // on sides 1 and 2; kept elsewhere.
    void EvaluateAdaptAngles();
    // Name2 and Name4 of the Korsa50s transoms.
    void SetTransomNames();
    CString SlopeWord() const { return m_bUp ? L"VariableUp" : L"VariableDown"; }

    long m_lTCleatType = -1;
    double m_dHole = 0.0;
    bool m_bEndTransom = false;
    bool m_bMiddleTransom = false;
    bool m_bTurned = false;
    bool m_bRectangular = false;
    bool m_bUp = false;
    bool m_bAlpha = false;
    bool m_bPositiveAlpha = false;
    bool m_bSecondAngle90 = false;
    bool m_bFirstAngle90 = false;
    bool m_bDrainageL2 = false;
    bool m_bConnMullion = false;
    bool m_bConnMiddleTransom = false;
    long m_lConnProfileType = 0;
    double m_dIMeasure = 0.0;
};
