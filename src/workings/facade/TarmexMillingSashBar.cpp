/*
 * Keys the milling of a sash bar at a joint and supplies the joint's measures to the rules.
 * SetFormulaMeasure fills the measure list, SetNamesAndDatas tests the joint step by step and sets
 * the key only when every test passes, and ChangeReferencePoint hands the macros to the shared
 * sash bar adjustment.
 */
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
    // A joint off the bar ends the work without a report; each test that fails further down
    // reports its reason.
    if (!IsJointOnBar(GetDistance()))
        return;
    if (GetSystemID() != s_lSashBarSystem) {
        ReportCondition(s_pszSashBarSystemOnly);
        return;
    }
    const CPbzConnection& connection = *GetWorking()->GetConnection();
    if (!GetRectangular()) {
        ReportCondition(L"it mills only at a joint at a right angle; the joint {0} is at {v} rad",
                        {connection.GetID()}, connection.GetAngle());
        return;
    }
    const CPbzProfile& joined = *connection.GetConnectedProfile();
    const long lJoinedUseCase = joined.GetUseCase();
    if (lJoinedUseCase == 397 || lJoinedUseCase == 399)
        SetName1(s_strKeyWord);
    else
        ReportCondition(L"it mills only where the bar meets a profile of use case 397 or 399; the profile {p} it meets "
                        L"at the joint {0} is of use case {1}",
                        {connection.GetID(), lJoinedUseCase}, 0.0, &joined);
}

void CTarmexMillingSashBar::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    ChangeReferencePointSashBar(*this, vctMacros);
}
