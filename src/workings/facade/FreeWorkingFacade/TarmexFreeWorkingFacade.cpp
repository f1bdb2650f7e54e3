/*
 * Prepares free workings at butt, through and mitre joints for the formula lookup: each class
 * hands over its measures and names the working. SetFormulaMeasure reads the joint from the
 * attached working, and the butt and through classes keep part of what they read in members. Their
 * SetNamesAndDatas relies on those members, so SetFormulaMeasure has to run before it on the same
 * object. The mitre class keeps nothing between the two calls.
 */
#include "workings/facade/FreeWorkingFacade/TarmexFreeWorkingFacade.h"

#include "eav/AttrList.h"
#include "eav/Convert.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "workings/facade/TarmexGasketPunchMarkBase.h"
#include "workings/facade/TarmexTCleatFamily.h"

double GetConnArtNr(const CString& strArticle)
{
    // Both conditions must hold, so "12345" (too short) and "112345" (no leading zero) give 0.0.
    // The article "000000" also yields 0, so a rule cannot tell it from an article that does not
    // fit.
    if (strArticle.GetLength() != 6 || strArticle.Left(1) != L"0")
        return 0.0;
    double dValue = 0.0;
    UtilConvert(strArticle.Mid(1), dValue);
    return dValue;
}

namespace {

// The free workings' rules hold no system or profile type of their own.
void AddConnArtNr(CEavAttrList& list, const CPbzWorking& working)
{
    list.AddDouble(L"ConnArtNr", GetConnArtNr(working.GetConnection()->GetConnectedProfile()->GetArticle()));
}

} // namespace

// Butt joint ------------------------------------------------------------------------------------------

CTarmexFreeWorkingButtFacade::CTarmexFreeWorkingButtFacade(CPbzWorkPiece* pPiece, CPbzWorking* pWorking)
{
    // Init comes first because it nulls both pointers; run after the assignments, it would detach
    // the piece and the working.
    Init();
    m_pWorkPiece = pPiece;
    m_pWorking = pWorking;
}

void CTarmexFreeWorkingButtFacade::Init()
{
    m_bRectangular = false;
    m_pWorkPiece = nullptr;
    m_pWorking = nullptr;
}

void CTarmexFreeWorkingButtFacade::SetFormulaMeasure(CEavCalcFormula& formula)
{
    // Kept for the later calls: until this has run the flag is false, so no second name is set and
    // ChangeReferencePoint passes "A" instead of "RA".
    m_bRectangular = CTarmexTCleatFamily::IsRectangular(GetWorking()->GetConnection()->GetAngle());
    SetSystemID(-1);
    SetProfileType(-1);
    CEavAttrList list;
    AddConnArtNr(list, *GetWorking());
    formula.SetMeasureList(list);
}

void CTarmexFreeWorkingButtFacade::SetNamesAndDatas()
{
    SetName1(L"FreeWorkingButtFacade");
    if (m_bRectangular)
        SetName2(s_strRectangular);
}

void CTarmexFreeWorkingButtFacade::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    MarkUnchanged(vctMacros);
    AdjustReferencePoint(vctMacros, true, false, m_bRectangular ? L"RA" : L"A", L"");
}

// Through joint ---------------------------------------------------------------------------------------

CTarmexFreeWorkingDurchgendFacade::CTarmexFreeWorkingDurchgendFacade(CPbzWorkPiece* pPiece, CPbzWorking* pWorking)
{
    Init();
    m_pWorkPiece = pPiece;
    m_pWorking = pWorking;
}

void CTarmexFreeWorkingDurchgendFacade::Init()
{
    // Resets the two measures alone; unlike the butt class's Init, this one does not touch the
    // piece and working pointers.
    m_dDistance = 0.0;
    m_bRectangular = false;
}

void CTarmexFreeWorkingDurchgendFacade::SetFormulaMeasure(CEavCalcFormula& formula)
{
    const CPbzConnection& conn = *GetWorking()->GetConnection();
    m_dDistance = conn.GetPosition();
    m_bRectangular = CTarmexTCleatFamily::IsRectangular(conn.GetAngle());
    SetSystemID(-1);
    SetProfileType(-1);
    CEavAttrList list;
    list.AddDouble(L"Distance", m_dDistance);
    AddConnArtNr(list, *GetWorking());
    formula.SetMeasureList(list);
}

void CTarmexFreeWorkingDurchgendFacade::SetNamesAndDatas()
{
    // Tests the position stored by SetFormulaMeasure; off the bar the method ends without setting
    // either name.
    if (!IsJointOnBar(m_dDistance))
        return;
    SetName1(L"FreeWorkingDurchgehendFacade");
    if (m_bRectangular)
        SetName2(s_strRectangular);
}

void CTarmexFreeWorkingDurchgendFacade::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    CTarmexGasketPunchMarkBase::ChangeReferencePointSashBar(*this, vctMacros);
}

// Mitre joint -----------------------------------------------------------------------------------------

void CTarmexFreeWorkingMitreFacade::SetFormulaMeasure(CEavCalcFormula& formula)
{
    SetSystemID(-1);
    SetProfileType(-1);
    CEavAttrList list;
    AddConnArtNr(list, *GetWorking());
    formula.SetMeasureList(list);
}

void CTarmexFreeWorkingMitreFacade::SetNamesAndDatas()
{
    SetName1(L"FreeWorkingMitreFacade");
}
