/*
 * Keys the electrification passage by the bar's profile type and gives the formulas the joint's
 * position. SetFormulaMeasure must run first, since SetNamesAndDatas tests the distance and the
 * right angle it stored.
 */
#include "workings/facade/TarmexElectrification/TarmexElectrification.h"

#include "eav/AttrList.h"
#include "eav/EavException.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "workings/facade/TarmexGasketPunchMarkBase.h"
#include "workings/facade/TarmexTCleatFamily.h"

CTarmexElectrification::CTarmexElectrification(CPbzWorkPiece* pPiece, CPbzWorking* pWorking)
{
    Init();
    m_pWorkPiece = pPiece;
    m_pWorking = pWorking;
}

void CTarmexElectrification::Init()
{
    m_dDistance = 0.0;
    m_bRectangular = false;
}

void CTarmexElectrification::SetFormulaMeasure(CEavCalcFormula& formula)
{
    const CPbzConnection& conn = *GetWorking()->GetConnection();
    m_dDistance = conn.GetPosition();
    m_bRectangular = CTarmexTCleatFamily::IsRectangular(conn.GetAngle());
    CEavAttrList list;
    list.AddDouble(L"Distance", m_dDistance);
    formula.SetMeasureList(list);
}

void CTarmexElectrification::SetNamesAndDatas()
{
    // IsJointOnBar has already reported the reason when it returns false, so nothing is added
    // here.
    if (!IsJointOnBar(m_dDistance))
        return;
    // Name4 may be set although the system is refused below; that is harmless, as a key is looked
    // up only once Name1 is set.
    if (m_bRectangular)
        SetName4(s_strRectangular);
    if (CPbzTools::IsTolvo50(GetSystemID()))
        SetName1(CEavException::FormatText(L"PrType%ld", GetWorkPiece()->GetProfileType()));
    else
        ReportSystemFamily(GetSystemID(), L"Tolvo50");
}

void CTarmexElectrification::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    CTarmexGasketPunchMarkBase::ChangeReferencePointSashBar(*this, vctMacros);
}
