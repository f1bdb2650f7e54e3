/*
 * Keys the notch of a glazing bead at a joint, leaving the joint's measures, the profile type
 * names and the reference point to helpers shared with the gasket punch mark.
 */
#include "workings/facade/TarmexNotchGlazingBead.h"

#include "pbz/PbzConnection.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"

void CTarmexNotchGlazingBead::SetFormulaMeasure(CEavCalcFormula& formula)
{
    formula.SetMeasureList(TakeJoint(*GetWorking()->GetConnection()));
}

void CTarmexNotchGlazingBead::SetNamesAndDatas()
{
    // A joint that fails this test is passed over without a message.
    if (!IsJointOnBar(GetDistance()))
        return;
    if (GetSystemID() != s_lSashBarSystem) {
        ReportCondition(s_pszSashBarSystemOnly);
        return;
    }
    SetProfileTypeNames(*this, s_strKeyWord, *GetWorkPiece(), *GetWorking()->GetConnection()->GetConnectedProfile());
}

void CTarmexNotchGlazingBead::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    ChangeReferencePointSashBar(*this, vctMacros);
}
