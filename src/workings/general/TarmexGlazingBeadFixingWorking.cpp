/*
 * Supplies the rule key, the bar length for the formulas and the left/right exchange for one
 * glazing-bead evaluation.
 */
#include "workings/general/TarmexGlazingBeadFixingWorking.h"

#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"

bool CTarmexGlazingBeadFixingWorking::SetWorkingConditions()
{
    SetUseCaseID(m_pWorkPiece->GetUseCase());
    // The key uses the base system, so rows have to be entered under that number.
    long lSystem = m_pWorkPiece->GetBaseSystemID();
    SetSystem(lSystem, false);
    const CEavAttrList& info = m_pWorking->GetWorkingInfo();
    SetType(info.Includes(L"FixingType") ? info.GetLong(L"FixingType", 0) : 0);
    return true;
}

void CTarmexGlazingBeadFixingWorking::SetFormulaMeasure()
{
    CEavAttrList measures;
    measures.AddDouble(L"Length", m_pWorkPiece->GetLength());
    CEavCalcFormula formula;
    formula.SetMeasureList(std::move(measures));
    SetFormula(std::move(formula));
}

void CTarmexGlazingBeadFixingWorking::SetRefPointChangeParameter()
{
    // Only the low four bits count: 0x12 gives 2 and exchanges the sides, 0x14 gives 4 and does
    // not.
    const long lLowBits = m_pWorkPiece->GetPositionCode() & 0xF;
    if (lLowBits == 1 || lLowBits == 2)
        SetChangeLeftRightSide();
}
