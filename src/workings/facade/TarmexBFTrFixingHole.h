#pragma once

// CTarmexBFTrFixingHole (working type 217): the fixing hole of a transom of a fire-rated facade. Only a
// T-cleat 111 is drilled; any other gets the fire-rating message. Fire-rated (Bf) systems key the hole
// by the transom's article, the Korsa fire-rated systems by whether the fabrication data ask for a
// securing device. The rules see no variables; on side 2 the macros are mirrored. Built with the bar
// and the working.

#include "workings/facade/TarmexFacade.h"

class CTarmexBFTrFixingHole : public CTarmexFacade
{
    DECLARE_RUNTIME_CLASS(CTarmexBFTrFixingHole)
public:
    // It takes the joint's T-cleat type ("tCleatType") from the joint back where the joint names none.
    static constexpr ETarmexJointBack s_eJointBack = ETarmexJointBack::eTCleatType;
    static constexpr const wchar_t* s_strKeyWord = L"BfTrFixingHole";

    CTarmexBFTrFixingHole() { Init(); }
    CTarmexBFTrFixingHole(CPbzWorkPiece* pPiece, CPbzWorking* pWorking);
    ~CTarmexBFTrFixingHole() override = default;

    // T-cleat type -1; no bar, no working.
    void Init();

    void SetFormulaMeasure(CEavCalcFormula& formula) override;
    void SetNamesAndDatas() override;
    void ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros) override;

private:
    long m_lTCleatType = -1;
};
