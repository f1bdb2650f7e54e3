#pragma once

// CTarmexTCleatTwoSidedDrilling (working type 229): a T-cleat drilled from both sides of a facade bar;
// each row yields its left/right mirror as well where the T-cleat holds on both sides. The rules see
// "Distance" (moved towards the middle at an end transom) and "TCleatMass1" to "TCleatMass3". A
// fire-rated bar with a T-cleat other than 111 gets the fire-rating message and no hole. When another
// T-cleat working of the bar lies at the same place, the job is warned once. Rows are kept by their
// T-cleat type data and only with a measure 2 above 0; on side 4 the macros are mirrored. Built with
// the bar and the working only.

#include "workings/facade/TarmexFacade.h"

class CTarmexTCleatTwoSidedDrilling : public CTarmexFacade
{
    DECLARE_RUNTIME_CLASS(CTarmexTCleatTwoSidedDrilling)
public:
    // It takes the joint's T-cleat type and number ("tCleatType", "tCleatTypeNr") from the joint back where the joint names none.
    static constexpr ETarmexJointBack s_eJointBack = ETarmexJointBack::eTCleatTypeAndNr;
    static constexpr const wchar_t* s_strKeyWord = L"TCleatTwoSidedDrilling";

    CTarmexTCleatTwoSidedDrilling(CPbzWorkPiece* pPiece, CPbzWorking* pWorking);
    ~CTarmexTCleatTwoSidedDrilling() override = default;

    void Init();

    void SetFormulaMeasure(CEavCalcFormula& formula) override;
    void SetNamesAndDatas() override;
    bool FilterEntries() override;
    bool AreMacroMassesOK(const CTarmexMacro& macro, const CString& strM1, const std::map<long, long>& mapMasses) override;
    void ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros) override;
    bool IsSecondEntry(CTarmexMacro& macro) override;


protected:
    void ReportNoMacroTaken(long lDropped) override;
private:
    bool HasStringTCleat(const CString& strData) const;
    bool IsTwoSidedType() const;
    // Warns once per job when another T-cleat working of the bar lies at this joint.
    void WarnOfCollision();
    // Tells the job summary that a split mullion is not drilled on both sides.
    void ReportSplitMullion();

    double m_dProfileDepth = 0.0;
    long m_lTCleatType = -1;
    long m_lTCleatTypeNr = -1;
    double m_dTCleatMass1 = 0.0;
    double m_dTCleatMass2 = 0.0;
    double m_dTCleatMass3 = 0.0;
    double m_dDistance = 0.0;
    bool m_bRectangular = false;
    bool m_bConnectedTransom = false;
    bool m_bMullion = false;
    bool m_bCornerMullion = false;
    bool m_bConnectedEndTransom = false;
};
