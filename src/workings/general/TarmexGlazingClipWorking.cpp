/*
 * Feeds the general rule evaluation for a glazing clip: the bar's system as key, three bar
 * measures for the formulas, and the left-right exchange for the left face.
 */
#include "workings/general/TarmexGlazingClipWorking.h"

#include "pbz/PbzWorkPiece.h"

CEavCalcFormula CTarmexGlazingClipWorking::MakeProfileFormula(const CPbzWorkPiece& piece)
{
    CEavAttrList measures;
    measures.AddDouble(L"Depth", piece.GetDepth());
    measures.AddDouble(L"OutReinforce", piece.GetOutReinforce());
    measures.AddDouble(L"Chamber", piece.GetChamber());
    CEavCalcFormula formula;
    formula.SetMeasureList(measures);
    return formula;
}

bool CTarmexGlazingClipWorking::SetWorkingConditions()
{
    long lSystem = m_pWorkPiece->GetSystem();
    SetSystem(lSystem, false);
    return true;
}

void CTarmexGlazingClipWorking::SetFormulaMeasure()
{
    SetFormula(MakeProfileFormula(*m_pWorkPiece));
}

void CTarmexGlazingClipWorking::SetRefPointChangeParameter()
{
    // A working left at eSideNone is not exchanged, just like one on the right face.
    if (m_eWorkSide == PBZ::eSideLeft)
        SetChangeLeftRightSide();
}
