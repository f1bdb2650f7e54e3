#pragma once

// CTarmexTCleatDrillThrough (working type 234): the T-cleat hole drilled through a Korsa 50 Plus S bar:
// a mullion at a transom, or a middle transom of drainage level 2 at a middle transom of another
// level; deep profiles only on machine 30343. The rules see "Distance" (moved towards the middle at an
// end transom), "TCleatMass1" and "TCleatMass2". Rows are kept by their T-cleat type data and only with
// a measure 2 above 0; on side 4 the macros are mirrored. Built with the bar and the working.

#include "workings/facade/TarmexFacade.h"

class CTarmexTCleatDrillThrough : public CTarmexFacade
{
    DECLARE_RUNTIME_CLASS(CTarmexTCleatDrillThrough)
public:
    // It takes the joint's T-cleat type and number ("tCleatType", "tCleatTypeNr") from the joint back where the joint names none.
    static constexpr ETarmexJointBack s_eJointBack = ETarmexJointBack::eTCleatTypeAndNr;
    static constexpr const wchar_t* s_strKeyWord = L"TCleatDrillThrough";

    CTarmexTCleatDrillThrough() { Init(); }
    CTarmexTCleatDrillThrough(CPbzWorkPiece* pPiece, CPbzWorking* pWorking);
    ~CTarmexTCleatDrillThrough() override = default;

    void Init();

    void SetFormulaMeasure(CEavCalcFormula& formula) override;
    void SetNamesAndDatas() override;
    bool FilterEntries() override;
    bool AreMacroMassesOK(const CTarmexMacro& macro, const CString& strM1, const std::map<long, long>& mapMasses) override;
    void ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros) override;


protected:
    void ReportNoMacroTaken(long lDropped) override;
private:
    bool HasStringTCleat(const CString& strData) const;

    long m_lTCleatType = -1;
    double m_dTCleatMass1 = 0.0;
    double m_dTCleatMass2 = 0.0;
    double m_dDistance = 0.0;
    bool m_bRectangular = false;
    double m_dProfileDepth = 0.0;
    bool m_bMullion = false;
    bool m_bMiddleTransom = false;
    bool m_bDrainageL2 = false;
    bool m_bConnectedEndTransom = false;
    bool m_bConnectedMiddleTransom = false;
    bool m_bConnectedTransom = false;
    bool m_bConnectedDrainageL2 = false;
};
