#pragma once

// CTarmexFixingDrillSide (working type 233): the fixing holes of a T-cleat drilled from the side of a
// Korsa 50 Plus or Korsa 60 Plus bar. The rules see "TCleatNotch", "TCleatFix1" to "TCleatFix3" and,
// at a joint inclined by a positive alpha (of the joint itself), "Alpha" in degrees and on Korsa Plus
// "NotchAlpha". Korsa 50 Plus drills only where the bar drains lower than the connected profile, which
// is no Korsa 50 S mullion or transom. Each row yields its left/right mirror as well for the T-cleat
// types that hold on both sides; rows are kept by their T-cleat type data and only with a measure 2
// above 0; on side 2 the macros are mirrored. Built with the default constructor. A value.

#include "workings/facade/TarmexFacade.h"
#include "workings/facade/TarmexFixingDrillSideBase.h"

class CTarmexFixingDrillSide : public CTarmexFacade, public CTarmexFixingDrillSideBase
{
    DECLARE_RUNTIME_CLASS(CTarmexFixingDrillSide)
public:
    // It takes the joint's T-cleat type and number ("tCleatType", "tCleatTypeNr") from the joint back where the joint names none.
    static constexpr ETarmexJointBack s_eJointBack = ETarmexJointBack::eTCleatTypeAndNr;
    static constexpr const wchar_t* s_strKeyWord = L"TCleatFixingDrillSide";

    CTarmexFixingDrillSide() { Init2(); }
    CTarmexFixingDrillSide(const CTarmexFixingDrillSide& other) = default;
    CTarmexFixingDrillSide& operator=(const CTarmexFixingDrillSide& other) = default;
    ~CTarmexFixingDrillSide() override = default;

    // T-cleat type -1, no positive alpha.
    void Init2();

    void SetFormulaMeasure(CEavCalcFormula& formula) override;
    void SetNamesAndDatas() override;
    bool FilterEntries() override;
    bool AreMacroMassesOK(const CTarmexMacro& macro, const CString& strM1, const std::map<long, long>& mapMasses) override;
    void ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros) override;

protected:
    void ReportNoMacroTaken(long lDropped) override;
    bool IsSecondEntry(CTarmexMacro& macro) override;

private:
    bool HasStringTCleat(const CString& strData) const;
    // Tells the job summary that the joint's T-cleat type is not one this working drills on the bar.
    void ReportTypeNotAdmitted();
    // 115, 116, 117 or 97: the types held on both sides of the bar.
    bool IsTwoSidedType() const;

    long m_lTCleatType = -1;
    long m_lTCleatTypeNr = -1;
    // Kept per object rather than per class, so that two objects never see each other's joint.
    bool m_bPositiveAlpha = false;
};
