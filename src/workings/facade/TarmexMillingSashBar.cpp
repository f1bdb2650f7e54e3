#include "workings/facade/TarmexMillingSashBar.h"

#include "pbz/PbzConnection.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"

void CTarmexMillingSashBar::SetFormulaMeasure(CEavCalcFormula& formula)
{
    CEavAttrList measures = TakeJoint(*GetWorking()->GetConnection());
    measures.AddDouble(L"BarHeight", CPbzTools::GetBarHeight(GetWorkPiece()->GetArticle()));
    formula.SetMeasureList(measures);
}

void CTarmexMillingSashBar::SetNamesAndDatas()
{
    if (!IsOnBar(GetWorkPiece()->GetLength()))
        return;
    if (GetSystemID() != s_lSashBarSystem) {
        ReportCondition(s_pszSashBarSystemOnly);
        return;
    }
    if (!GetRectangular())
        return;
    const long lJoinedUseCase = GetWorking()->GetConnection()->GetConnectedProfile()->GetUseCase();
    if (lJoinedUseCase == 397 || lJoinedUseCase == 399)
        SetName1(s_strKeyWord);
}

void CTarmexMillingSashBar::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    ChangeReferencePointSashBar(*this, vctMacros);
}
