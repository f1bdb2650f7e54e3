#pragma once

// CTarmexTCleatDrillSide (working type 223): the T-cleat holes drilled from the side of a facade bar at
// a joint. The rules see "Distance" (corrected system by system: end transoms, turned connected
// profiles, motor transoms), "DistanceDiff", the T-cleat measures "TCleatMass1" to "TCleatMass3",
// "NotchShift" and "N2" (0 without a second T-cleat measure), and on Tolvo 50 "Alpha" and
// "TCleatOffset". The key ("TCleatDrillSide" and the system's further names) is chosen system by
// system; a corner mullion of a fire-rated Korsa system with a T-cleat other than 111 gets the
// fire-rating message and no hole. Rows are kept by their T-cleat type data and only with a measure 2
// above 0. Built with the bar and the working. A value.

#include "workings/facade/TarmexFacade.h"

class CTarmexTCleatDrillSide : public CTarmexFacade
{
    DECLARE_RUNTIME_CLASS(CTarmexTCleatDrillSide)
public:
    // It takes the joint's T-cleat type and number ("tCleatType", "tCleatTypeNr") from the joint back where the joint names none.
    static constexpr ETarmexJointBack s_eJointBack = ETarmexJointBack::eTCleatTypeAndNr;
    static constexpr const wchar_t* s_strTCleatType = L"TCleatType";
    static constexpr const wchar_t* s_strKeyWord = L"TCleatDrillSide";

    CTarmexTCleatDrillSide();
    CTarmexTCleatDrillSide(CPbzWorkPiece* pPiece, CPbzWorking* pWorking);
    CTarmexTCleatDrillSide(const CTarmexTCleatDrillSide& other) = default;
    CTarmexTCleatDrillSide& operator=(const CTarmexTCleatDrillSide& other) = default;
    ~CTarmexTCleatDrillSide() override = default;

    // The class's own members to their initial state (the corner-mullion flag included).
    void Init();

    void SetFormulaMeasure(CEavCalcFormula& formula) override;
    void SetNamesAndDatas() override;
    bool FilterEntries() override;
    bool AreMacroMassesOK(const CTarmexMacro& macro, const CString& strM1, const std::map<long, long>& mapMasses) override;
    void ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros) override;
    // The rows of the key name other T-cleat types than the joint's.
    void ReportNoRowTaken(long lRead) override;
    // Every macro's second measure came out 0 or below.
    void ReportNoMacroTaken(long lDropped) override;

private:
    bool HasStringTCleat(const CString& strData) const;
    // The names of systems 176, 127, 129, 32 and the Korsa 60 Plus systems.
    void SetNamesKorsa();
    // The names of the Tolvo 50 systems.
    void SetNamesTolvo();
    // The names of the systems that fall through: Nerva 60 V and the fire-rated Korsa corner mullions.
    void SetNamesOther();
    // "TVTypeNr<number>" when the joint's type differs from its type number, else "TCleatType".
    CString GetTypeName() const;
    CString GetSideWord() const;

    double m_dProfileDepth = 0.0;
    long m_lTCleatType = -1;
    long m_lTCleatTypeNr = -1;
    double m_dTCleatMass1 = 0.0;
    double m_dTCleatMass2 = 0.0;
    double m_dTCleatMass3 = 0.0;
    double m_dDistance = 0.0;
    bool m_bRectangular = false;
    bool m_bRising = false;
    double m_dDistanceDiff = 0.0;
    bool m_bAlpha = false;
    bool m_bPositiveAlpha = false;
    double m_dAlpha = 0.0;
    bool m_bCornerMullion = false; // once set, it stays set (also through the retry)
    bool m_bConnectedEndTransom = false;
};
