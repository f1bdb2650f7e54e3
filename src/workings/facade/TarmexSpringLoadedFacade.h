#pragma once

// CTarmexSpringLoadedFacade (working type 215): the seat of a spring-loaded T-cleat at a facade joint.
// The rules see "WidthConnProfile" (the connected profile's width where it is not much deeper than
// the bar, else 0), "Distance" (moved towards the middle at an end transom unless the T-cleat is 111),
// "TCleatMass1" and "TCleatMass2". The key: "SpringLoadedTCleat" with "TCleatType" on Korsa Plus (not
// Korsa 50 Plus S) and Nerva 60 V, by connection type. Rows are kept by their T-cleat type data. Built
// with the bar and the working.

#include "workings/facade/TarmexFacade.h"

class CTarmexSpringLoadedFacade : public CTarmexFacade
{
    DECLARE_RUNTIME_CLASS(CTarmexSpringLoadedFacade)
public:
    // It takes the joint's T-cleat type and number ("tCleatType", "tCleatTypeNr") from the joint back where the joint names none.
    static constexpr ETarmexJointBack s_eJointBack = ETarmexJointBack::eTCleatTypeAndNr;
    static constexpr const wchar_t* s_strKeyWord = L"SpringLoadedTCleat";

    CTarmexSpringLoadedFacade() { Init(); }
    CTarmexSpringLoadedFacade(CPbzWorkPiece* pPiece, CPbzWorking* pWorking);
    ~CTarmexSpringLoadedFacade() override = default;

    void Init();

    void SetFormulaMeasure(CEavCalcFormula& formula) override;
    void SetNamesAndDatas() override;
    bool FilterEntries() override;
    void ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros) override;

private:
    bool HasStringTCleat(CString strData) const;
    // Name1 the key word, Name2 "TCleatType".
    void SetNames();
    // Connection type 6, or 3 which the rule key reads as 6.
    bool IsTJoint() const { return m_lConnectionType == 6 || m_lConnectionType == 3; }

    double m_dProfileDepth = 0.0;
    double m_dConnectedDepth = 0.0;
    double m_dConnectedWidth = 0.0;
    long m_lTCleatType = -1;
    double m_dTCleatMass1 = 0.0;
    double m_dTCleatMass2 = 0.0;
    double m_dDistance = 0.0;
    bool m_bRectangular = false;
    bool m_bConnectedTransom = false;
    bool m_bMullion = false;
    bool m_bConnectedEndTransom = false;
    long m_lConnectionType = 0;
    bool m_bSplitMullion = false;
};
