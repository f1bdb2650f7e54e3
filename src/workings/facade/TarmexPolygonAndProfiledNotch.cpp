/*
 * Decides for two kinds of notch at a joint along a facade bar whether they are made, under which
 * rule key, and with which measures. In both classes SetFormulaMeasure reads the joint, keeps its
 * findings in members and hands the measures to the formula. SetNamesAndDatas then turns these
 * members into names, or reports a condition that keeps the notch out. ChangeReferencePoint
 * finally fits the resulting macros to the joint's side and, for the profiled notch, to its half
 * of the bar. SetFormulaMeasure has to run first, since the other steps read what it stored and do
 * not compute it again.
 */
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
    // Init resets the measures and flags but not the two pointers, which are inherited and so
    // cannot stand in this constructor's initializer list.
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
    // The alpha itself is not kept, only the two flags drawn from it. Together they tell three
    // cases apart: none, positive, and negative where m_bAlpha is set without m_bPositiveAlpha.
    const double dAlpha = CTarmexTCleatFamily::GetPartnerAlpha(conn);
    m_bAlpha = CTarmexTCleatFamily::HasAlpha(dAlpha);
    m_bPositiveAlpha = CTarmexTCleatFamily::IsPositiveAlpha(dAlpha);
    m_bConnDrainageL2 = CPbzTools::IsDrainageL2(conn.GetConnectedProfile()->GetArticle());
    double dDepth = 0.0;
    double dAngledDepth = 0.0;
    // The depth goes to a variable of its own, so "NotchDepth" stays 0 where no angled notch
    // applies, whatever the call left in dAngledDepth.
    m_bAngled = GetAngledNotchDepth(GetWorkPiece(), GetWorking(), dAngledDepth);
    if (m_bAngled)
        dDepth = dAngledDepth;
    CEavAttrList list;
    list.AddDouble(L"Distance", m_dDistance);
    list.AddDouble(L"NotchDepth", dDepth);
    formula.SetMeasureList(list);
}

// Each check that fails leaves before SetName1, so the joint gets no key. The order matters for
// the message: the first failing check names the reason, which is why a joint without any alpha is
// told so before the limits in degrees are mentioned.
void CTarmexPolygonNotch::SetNamesAndDatas()
{
    if (!IsJointOnBar(m_dDistance))
        return;
    const long lSystem = GetSystemID();
    if (!(CPbzTools::IsKorsa50Plus(lSystem) || CPbzTools::IsKorsa60Plus(lSystem))) {
        ReportSystemFamily(lSystem, L"Korsa50Plus or Korsa60Plus");
        return;
    }
    const CPbzConnection& connection = *GetWorking()->GetConnection();
    if (!m_bAlpha) {
        ReportCondition(L"it notches only where the partner of the joint {0} turns by an alpha; it has none",
                        {connection.GetID()});
        return;
    }
    if (!m_bRectangular) {
        ReportCondition(L"it notches only a joint at a right angle; the joint {0} is at {v} rad", {connection.GetID()},
                        connection.GetAngle());
        return;
    }
    if (!m_bAngled) {
        // The alpha is fetched again for the text because no member holds it.
        ReportCondition(L"it notches only a bar of profile type 6 whose joint turns by 1 to 15 degrees on Korsa 50 Plus, "
                        L"1 to 10 on Korsa 60 Plus; the bar's profile type is {0} and the alpha of the partner of the "
                        L"joint {1} is {v} rad",
                        {GetWorkPiece()->GetProfileType(), connection.GetID()},
                        CTarmexTCleatFamily::GetPartnerAlpha(connection));
        return;
    }
    if (m_bConnDrainageL2) {
        // The 0.0 stands in the place of the {v} value, which this text does not use, so that the
        // profile for {p} can follow it.
        ReportCondition(L"it notches no joint with a profile of drainage level 2; the profile {p} it meets at the joint "
                        L"{0} is one",
                        {connection.GetID()}, 0.0, connection.GetConnectedProfile());
        return;
    }
    // A convex notch is named before linked profiles are looked at, so a profile of use case 167
    // beside the joint holds back a concave notch but not a convex one.
    if (m_bPositiveAlpha) {
        SetName1(s_strPolygonNotch);
        SetName2(L"convex");
        return;
    }
    // A concave notch is left out where a profile of use case 167 is linked at the same side.
    if (HasLinkedUseCase(connection, 167)) {
        ReportCondition(L"it leaves out a concave notch beside a linked profile of use case 167, as at the joint {0}",
                        {connection.GetID()});
        return;
    }
    SetName1(s_strPolygonNotch);
    SetName2(L"concave");
}

void CTarmexPolygonNotch::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    if (CPbzTools::IsKorsaPlus(GetSystemID()))
        MarkUnchanged(vctMacros);
    // Marking the macros above does not end the method: the exchange of R and L is run for every
    // system, Korsa Plus included.
    AdjustReferencePoint(vctMacros, false, true, L"", L"R");
}

// Profiled notch --------------------------------------------------------------------------------------

CTarmexProfiledNotchFacade::CTarmexProfiledNotchFacade()
{
    Init();
    // Init does not touch the pointers, so they are cleared here. The methods below use bar and
    // working without a null check, so both must be set before any of them runs.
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

// Compares the stored distance, so the answer counts only after SetFormulaMeasure; until then the
// distance is 0 and the joint counts as lying in the near half.
bool CTarmexProfiledNotchFacade::IsFarHalf() const
{
    return m_dDistance > GetWorkPiece()->GetLength() / 2.0;
}

void CTarmexProfiledNotchFacade::SetFormulaMeasure(CEavCalcFormula& formula)
{
    const CPbzConnection& conn = *GetWorking()->GetConnection();
    // Must be set before IsFarHalf is asked below, which reads this member.
    m_dDistance = conn.GetPosition();
    m_bRectangular = CTarmexTCleatFamily::IsRectangular(conn.GetAngle());
    CEavAttrList list;
    list.AddDouble(L"Distance", m_dDistance);
    // The distance to the nearer end: on a bar of 3000 a joint at 2400 gives 600, one at 900 gives
    // 900.
    list.AddDouble(L"DistanceEnd", IsFarHalf() ? GetWorkPiece()->GetLength() - m_dDistance : m_dDistance);
    formula.SetMeasureList(list);
}

void CTarmexProfiledNotchFacade::SetNamesAndDatas()
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    if (!IsJointOnBar(m_dDistance))
        return;
    if (!CPbzTools::IsKorsa50Plus(piece.GetSystem())) {
        ReportSystemFamily(piece.GetSystem(), L"Korsa50Plus");
        return;
    }
    const CPbzProfile& connected = *GetWorking()->GetConnection()->GetConnectedProfile();
    if (piece.GetProfileType() == 6 && connected.GetProfileType() == 1154) {
        const long lRotation = static_cast<long>(connected.GetProfileRotation());
        // The turn of the connected profile has to suit the half of the bar. On a bar of 3000 a
        // joint at 2400 needs the rotation 5, one at 900 the rotation 0; the other pairings are
        // reported and get no first name.
        if ((IsFarHalf() && lRotation == 5) || (!IsFarHalf() && lRotation == 0))
            SetName1(L"ProfiledNotchFacade");
        else
            ReportCondition(IsFarHalf() ? L"in the bar's far half it notches a profile of type 1154 turned by 5; the "
                                          L"profile {p} it meets at the joint {0} is turned by {1}"
                                        : L"in the bar's near half it notches a profile of type 1154 turned by 0; the "
                                          L"profile {p} it meets at the joint {0} is turned by {1}",
                            {GetWorking()->GetConnection()->GetID(), lRotation}, 0.0, &connected);
    } else {
        ReportCondition(L"it notches only a bar of profile type 6 meeting a profile of type 1154; the bar's profile type "
                        L"is {0}, that of the profile {p} it meets at the joint {1} is {2}",
                        {piece.GetProfileType(), GetWorking()->GetConnection()->GetID(), connected.GetProfileType()}, 0.0,
                        &connected);
    }
    // Stands outside the branches, so the second name is set at a right angle even where a
    // condition was reported above.
    if (m_bRectangular)
        SetName2(s_strRectangular);
}

void CTarmexProfiledNotchFacade::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    MarkUnchanged(vctMacros);
    for (CTarmexMacro& macro : vctMacros) {
        // The two exchanges do not exclude each other: a macro beyond the middle on side 4 has
        // both A/E and R/L exchanged.
        if (IsFarHalf())
            ToggleReferencePoints(macro, L"A");
        if (GetWorking()->GetConnection()->GetProfileSide() == 4)
            ToggleReferencePoints(macro, L"R");
    }
}
