/*
 * Keys the drilling at a sash-bar joint by the profile types of the two bars that meet. The joint
 * is taken first, then its place on the bar and the system are tested, and only then are names
 * set.
 */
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
    if (!IsJointOnBar(GetDistance()))
        return;
    if (GetSystemID() != s_lSashBarSystem) {
        ReportCondition(s_pszSashBarSystemOnly);
        return;
    }
    SetProfileTypeNames(*this, s_strKeyWord, *GetWorkPiece(), *GetWorking()->GetConnection()->GetConnectedProfile());
}

void CTarmexDrillingSashBar::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    ChangeReferencePointSashBar(*this, vctMacros);
}
