#include "workings/facade/TarmexDrillingSashBar.h"

#include "pbz/PbzConnection.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"

void CTarmexDrillingSashBar::SetFormulaMeasure(CEavCalcFormula& formula)
{
    formula.SetMeasureList(TakeJoint(*GetWorking()->GetConnection()));
}

void CTarmexDrillingSashBar::SetNamesAndDatas()
{
    if (!IsOnBar(GetWorkPiece()->GetLength()) || GetSystemID() != s_lSashBarSystem)
        return;
    SetProfileTypeNames(*this, s_strKeyWord, *GetWorkPiece(), *GetWorking()->GetConnection()->GetConnectedProfile());
}

void CTarmexDrillingSashBar::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    ChangeReferencePointSashBar(*this, vctMacros);
}
