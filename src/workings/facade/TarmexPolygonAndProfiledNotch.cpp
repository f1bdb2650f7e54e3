#include "workings/facade/TarmexPolygonAndProfiledNotch.h"

#include "eav/AttrList.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "working/TarmexFacadeTool.h"
#include "workings/facade/FacadeNotchSupport.h"
#include "workings/facade/TarmexTCleatFamily.h"

// Polygon notch ---------------------------------------------------------------------------------------

CTarmexPolygonNotch::CTarmexPolygonNotch(CPbzWorkPiece* pPiece, CPbzWorking* pWorking)
{
    Init();
    m_pWorkPiece = pPiece;
    m_pWorking = pWorking;
}

void CTarmexPolygonNotch::Init()
{
    m_dDistance = 0.0;
    m_bConnDrainageL2 = m_bRectangular = m_bAlpha = m_bPositiveAlpha = m_bAngled = false;
}

void CTarmexPolygonNotch::SetFormulaMeasure(CEavCalcFormula& formula)
{
    const CPbzConnection& conn = *GetWorking()->GetConnection();
    m_dDistance = conn.GetPosition();
    m_bRectangular = CTarmexTCleatFamily::IsRectangular(conn.GetAngle());
    const double dAlpha = CTarmexTCleatFamily::GetPartnerAlpha(conn);
    m_bAlpha = CTarmexTCleatFamily::HasAlpha(dAlpha);
    m_bPositiveAlpha = CTarmexTCleatFamily::IsPositiveAlpha(dAlpha);
    m_bConnDrainageL2 = CPbzTools::IsDrainageL2(conn.GetConnectedProfile()->GetArticle());
    double dDepth = 0.0;
    double dAngledDepth = 0.0;
    m_bAngled = GetAngledNotchDepth(GetWorkPiece(), GetWorking(), dAngledDepth);
    if (m_bAngled)
        dDepth = dAngledDepth;
    CEavAttrList list;
    list.AddDouble(L"Distance", m_dDistance);
    list.AddDouble(L"NotchDepth", dDepth);
    formula.SetMeasureList(list);
}

void CTarmexPolygonNotch::SetNamesAndDatas()
{
    if (!CTarmexTCleatFamily::IsDistanceInRange(m_dDistance, GetWorkPiece()->GetLength()))
        return;
    const long lSystem = GetSystemID();
    if (!(CPbzTools::IsKorsa50Plus(lSystem) || CPbzTools::IsKorsa60Plus(lSystem)))
        ReportSystemFamily(lSystem, L"Korsa50Plus or Korsa60Plus");
    if (!(CPbzTools::IsKorsa50Plus(lSystem) || CPbzTools::IsKorsa60Plus(lSystem)) || !m_bAlpha || !m_bRectangular ||
        !m_bAngled || m_bConnDrainageL2)
        return;
    if (m_bPositiveAlpha) {
        SetName1(s_strPolygonNotch);
        SetName2(L"convex");
        return;
    }
    // A concave notch is left out where a profile of use case 167 is linked at the same side.
    if (HasLinkedUseCase(*GetWorking()->GetConnection(), 167))
        return;
    SetName1(s_strPolygonNotch);
    SetName2(L"concave");
}

void CTarmexPolygonNotch::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    if (CPbzTools::IsKorsaPlus(GetSystemID()))
        MarkUnchanged(vctMacros);
    AdjustReferencePoint(vctMacros, false, true, L"", L"R");
}

// Profiled notch --------------------------------------------------------------------------------------

CTarmexProfiledNotchFacade::CTarmexProfiledNotchFacade()
{
    Init();
    m_pWorkPiece = nullptr;
    m_pWorking = nullptr;
}

CTarmexProfiledNotchFacade::CTarmexProfiledNotchFacade(CPbzWorkPiece* pPiece, CPbzWorking* pWorking)
{
    Init();
    m_pWorkPiece = pPiece;
    m_pWorking = pWorking;
}

void CTarmexProfiledNotchFacade::Init()
{
    m_dDistance = 0.0;
    m_bRectangular = false;
}

bool CTarmexProfiledNotchFacade::IsFarHalf() const
{
    return m_dDistance > GetWorkPiece()->GetLength() / 2.0;
}

void CTarmexProfiledNotchFacade::SetFormulaMeasure(CEavCalcFormula& formula)
{
    const CPbzConnection& conn = *GetWorking()->GetConnection();
    m_dDistance = conn.GetPosition();
    m_bRectangular = CTarmexTCleatFamily::IsRectangular(conn.GetAngle());
    CEavAttrList list;
    list.AddDouble(L"Distance", m_dDistance);
    list.AddDouble(L"DistanceEnd", IsFarHalf() ? GetWorkPiece()->GetLength() - m_dDistance : m_dDistance);
    formula.SetMeasureList(list);
}

void CTarmexProfiledNotchFacade::SetNamesAndDatas()
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    if (!CTarmexTCleatFamily::IsDistanceInRange(m_dDistance, piece.GetLength()))
        return;
    if (!CPbzTools::IsKorsa50Plus(piece.GetSystem())) {
        ReportSystemFamily(piece.GetSystem(), L"Korsa50Plus");
        return;
    }
    const CPbzProfile& connected = *GetWorking()->GetConnection()->GetConnectedProfile();
    if (piece.GetProfileType() == 6 && connected.GetProfileType() == 1154) {
        const long lRotation = static_cast<long>(connected.GetProfileRotation());
        if ((IsFarHalf() && lRotation == 5) || (!IsFarHalf() && lRotation == 0))
            SetName1(L"ProfiledNotchFacade");
    }
    if (m_bRectangular)
        SetName2(s_strRectangular);
}

void CTarmexProfiledNotchFacade::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    MarkUnchanged(vctMacros);
    for (CTarmexMacro& macro : vctMacros) {
        if (IsFarHalf())
            ToggleReferencePoints(macro, L"A");
        if (GetWorking()->GetConnection()->GetProfileSide() == 4)
            ToggleReferencePoints(macro, L"R");
    }
}
