#pragma once

// CTarmexDrainageTrTrBF (working type 222): the drainage between transoms of a fire-rated (Bf) facade,
// keyed "DrainageTrTrBF" with "TCleatType", so that only rows listing the joint's T-cleat type are
// used. The rules see "Distance"; on side 4 the macros are mirrored. Built with the bar and the working.

#include "workings/facade/TarmexFacade.h"

class CTarmexDrainageTrTrBF : public CTarmexFacade
{
    DECLARE_RUNTIME_CLASS(CTarmexDrainageTrTrBF)
public:
    // It takes the joint's T-cleat type ("tCleatType") from the joint back where the joint names none.
    static constexpr ETarmexJointBack s_eJointBack = ETarmexJointBack::eTCleatType;
    static constexpr const wchar_t* s_strKeyWord = L"DrainageTrTrBF";

    CTarmexDrainageTrTrBF() { Init(); }
    CTarmexDrainageTrTrBF(CPbzWorkPiece* pPiece, CPbzWorking* pWorking);
    ~CTarmexDrainageTrTrBF() override = default;

    // Distance 0, T-cleat type -1; no bar, no working.
    void Init();

    void SetFormulaMeasure(CEavCalcFormula& formula) override;
    void SetNamesAndDatas() override;
    bool FilterEntries() override;
    void ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros) override;

private:
    bool HasStringTCleat(CString strData) const;

    double m_dDistance = 0.0;
    long m_lTCleatType = -1;
};
