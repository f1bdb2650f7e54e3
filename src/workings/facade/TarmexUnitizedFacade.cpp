/*
 * Supplies the formula measures and the row names for the unitised-facade workings: nail and
 * adhesive holes, side drilling, cut-back, screw notch and sealing-compound entry.
 * SetFormulaMeasure offers the values a formula may use, SetNamesAndDatas fills the name columns,
 * mostly according to the system, and ChangeReferencePoint turns the finished macros. Shared
 * helpers keep the spelling of depths, bar heights and transom names alike. The sealing-compound
 * entry also stores the T-cleat type and the right-angle flag in SetFormulaMeasure, so there that
 * call must come before the names.
 */
#include "workings/facade/TarmexUnitizedFacade.h"

#include "eav/AttrList.h"
#include "eav/EavException.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "workings/facade/FacadeNotchSupport.h"
#include "workings/facade/TarmexTCleatFamily.h"
#include "workings/facade/TarmexWorkingMembers.h"

#include <algorithm>
#include <initializer_list>

namespace {

// The first connector of the joint whose type is in the nailed group or is 419: its type, else 0.
long FirstNailedConnector(const CPbzConnection& conn, std::initializer_list<long> lstGroup)
{
    // The joint's own connector order decides, not the order of the group: with 82 before 419 the
    // result is 82, with 419 first it is 419.
    for (const CPbzConnector& connector : conn.GetConnectors()) {
        const long lType = connector.GetTypeCode();
        if (lType == 419 || std::find(lstGroup.begin(), lstGroup.end(), lType) != lstGroup.end())
            return lType;
    }
    // 0 stands for no match, so the type code 0 cannot be used in a group.
    return 0;
}

bool BeginsWithZero(const CString& strArticle)
{
    // An empty article gives an empty Left(1) and so does not match.
    return strArticle.Left(1) == L"0";
}

} // namespace

// Unitised base -----------------------------------------------------------------------------------------

void CTarmexUnitizedFacade::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    const bool bAE = GetInfoProfileSide() == 2;
    const long lSide = static_cast<long>(GetWorking()->GetConnection()->GetProfileSide());
    // The two exchanges are independent and come from different sources: A/E from the working
    // info's side, R/L from the connection's side. Info side 2 with connection side 4 makes both;
    // sides 3 and 5 need a top field for R/L.
    const bool bRL = lSide == 4 || ((lSide == 3 || lSide == 5) && GetWorkPiece()->HasTopField());
    for (CTarmexMacro& macro : vctMacros) {
        if (bAE)
            macro.ToggleReferencePointAE();
        if (bRL)
            macro.ToggleReferencePointRL();
    }
}

long CTarmexUnitizedFacade::GetInfoProfileSide() const
{
    // The fallback 0 is neither the 1 nor the 2 that callers ask for, so without an entry no side
    // rule applies.
    return GetWorking()->GetWorkingInfo().GetLong(L"ProfileSide", 0);
}

void CTarmexUnitizedFacade::AddDepth(CEavAttrList& list, bool bWidth) const
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    // "Depth" is the profile depth plus the bar height, for example 120 + 24 = 144, while the
    // "ProfDe" names carry the profile depth alone.
    list.AddDouble(L"Depth", piece.GetDepth() + CPbzTools::GetBarHeight(piece.GetArticle()));
    if (bWidth)
        list.AddDouble(L"Width", piece.GetWidth());
}

CString CTarmexUnitizedFacade::Tenths(const wchar_t* pszWord, double dValue)
{
    // The cast cuts and does not round: 125.5 gives the word followed by 1255, and 125.59 gives
    // the same.
    return CString(pszWord) + CEavException::FormatText(L"%ld", static_cast<long>(dValue * 10.0));
}

void CTarmexUnitizedFacade::SetV8Name5()
{
    if (BeginsWithZero(GetWorkPiece()->GetArticle()))
        SetName5(L"V8");
}

// Names 3 and 6 are left free on purpose for the callers: the adhesive hole puts its connector in
// name 3, the cut-back its turned mark in name 6.
void CTarmexUnitizedFacade::SetTransomNames()
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    const CString& strConnArticle = GetWorking()->GetConnection()->GetConnectedProfile()->GetArticle();
    SetName1(CPbzTools::GetIsStaticTransom(piece.GetArticle()) ? L"StaticTransom" : L"NormalTransom");
    SetName2(Tenths(L"ProfDe", piece.GetDepth()));
    SetName4(Tenths(L"BarHeight", CPbzTools::GetBarHeight(piece.GetArticle())));
    SetName5(CPbzTools::GetIsStaticTransom(strConnArticle) ? L"ConnStaticTransom" : L"ConnNormalTransom");
}

// Nail hole -------------------------------------------------------------------------------------------

void CTarmexUFFNailHole::SetFormulaMeasure(CEavCalcFormula& formula)
{
    CEavAttrList list;
    AddDepth(list, false);
    formula.SetMeasureList(list);
}

void CTarmexUFFNailHole::SetNamesAndDatas()
{
    // The nail names exist only for system 232; other systems take the base class naming and
    // nothing below applies to them.
    if (GetSystemID() != 232) {
        SetNamesAndDatasBase();
        return;
    }
    const long lType = FirstNailedConnector(*GetWorking()->GetConnection(), {82, 417});
    // 419 needs its own test first, because the next branch would take any type other than 0 as
    // plainly nailed. Without a match name 2 is not set.
    if (lType == 419)
        SetName2(L"eCC_NailedCornerSashbar");
    else if (lType != 0)
        SetName2(L"eCC_Nailed");
    SetName1(L"UFFNailHole");
    SetName3(Tenths(L"ProfDe", GetWorkPiece()->GetDepth()));
    SetV8Name5();
}

// Adhesive hole ---------------------------------------------------------------------------------------

void CTarmexUFFAdhesiveHole::SetFormulaMeasure(CEavCalcFormula& formula)
{
    CEavAttrList list;
    AddDepth(list, true);
    formula.SetMeasureList(list);
}

void CTarmexUFFAdhesiveHole::SetNamesAndDatas()
{
    // The connector name is settled before the systems part, since name 3 is wanted on system 42
    // as well as on the others.
    const long lType = FirstNailedConnector(*GetWorking()->GetConnection(), {80, 81, 82, 415, 416, 417});
    if (lType == 419) {
        // On another side the corner sashbar leaves name 3 unset; it does not fall back to
        // "eCC_Nailed".
        if (GetInfoProfileSide() == 1)
            SetName3(L"eCC_NailedCornerSashbar");
    } else if (lType != 0) {
        SetName3(L"eCC_Nailed");
    }
    if (GetSystemID() == 42) {
        // The transom names take the place of those below, so no "V8" mark is set here: name 5
        // already tells the connected transom's kind.
        SetTransomNames();
        return;
    }
    SetName1(L"UFFAdhesiveHole");
    SetName2(CEavException::FormatText(L"ProfileType%ld", GetWorkPiece()->GetProfileType()));
    SetName4(Tenths(L"ProfDe", GetWorkPiece()->GetDepth()));
    SetV8Name5();
}

// Side drilling ---------------------------------------------------------------------------------------

void CTarmexUFFDrillSide::SetNamesAndDatas()
{
    // The names depend on the bar alone; neither the system nor the joint is looked at.
    SetName1(L"UFFDrillSide");
    SetName2(CEavException::FormatText(L"ProfileType%ld", GetWorkPiece()->GetProfileType()));
    SetV8Name5();
}

// Cut-back --------------------------------------------------------------------------------------------

void CTarmexUFFCutBack::SetFormulaMeasure(CEavCalcFormula& formula)
{
    CEavAttrList list;
    AddDepth(list, false);
    // The bar height is also contained in "Depth", so a formula gets the bare profile depth as
    // Depth minus BarHeight.
    list.AddDouble(L"BarHeight", CPbzTools::GetBarHeight(GetWorkPiece()->GetArticle()));
    formula.SetMeasureList(list);
}

void CTarmexUFFCutBack::SetNamesAndDatas()
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    const CPbzProfile& connected = *GetWorking()->GetConnection()->GetConnectedProfile();
    if (GetSystemID() == 42) {
        SetTransomNames();
        if (FacadeNotch::IsLaidFlat(piece))
            SetName6(L"WillBeTurned");
    } else if (GetSystemID() == 233) {
        // Here the rows are keyed by the pair of articles, but it is the profile types that must
        // differ: two articles of one type are turned down.
        if (piece.GetProfileType() != connected.GetProfileType()) {
            SetName1(L"UFFCutBack");
            SetName2(piece.GetArticle());
            SetName3(connected.GetArticle());
        } else {
            ReportCondition(L"on system 233 it cuts back only where the bar meets a profile of another profile type; the "
                            L"profile {p} it meets is of the bar's type {0}",
                            {piece.GetProfileType()}, 0.0, &connected);
        }
    } else {
        ReportCondition(L"it works only on the systems 42 and 233");
    }
}

// Notch for a screw -----------------------------------------------------------------------------------

void CTarmexUFFNotchForScrew::SetFormulaMeasure(CEavCalcFormula& formula)
{
    CEavAttrList list;
    // This is the connection's plain position, without the shift for end transoms that the T-cleat
    // workings apply.
    list.AddDouble(L"Distance", GetWorking()->GetConnection()->GetPosition());
    formula.SetMeasureList(list);
}

void CTarmexUFFNotchForScrew::SetNamesAndDatas()
{
    if (GetSystemID() != 42)
        ReportCondition(L"it works only on the system 42");
    else if (!CPbzTools::IsMemberUF_SG(GetWorkPiece()->GetArticle()))
        SetName1(L"UFFNotchForScrew");
    else
        ReportCondition(L"it notches no bar of the UF/SG family; {p} is one", {}, 0.0, GetWorkPiece());
}

// Sealing-compound entry ------------------------------------------------------------------------------

void CTarmexSealingMassEntry::SetFormulaMeasure(CEavCalcFormula& formula)
{
    CPbzWorkPiece* pPiece = GetWorkPiece();
    CPbzWorking* pWorking = GetWorking();
    const CPbzConnection& conn = *pWorking->GetConnection();
    m_lTCleatType = CTarmexTCleatFamily::GetTCleatType(pWorking, pPiece);
    m_bRectangular = CTarmexTCleatFamily::IsRectangular(conn.GetAngle());
    double dNotch = 0.0;
    if (GetSystemID() == 42) {
        dNotch = CTarmexWorkingMembers::GetNotchMass(pWorking, pPiece);
    } else if (GetSystemID() == 232) {
        dNotch = CTarmexWorkingMembers::GetNotchMass(pWorking, pPiece);
        // The extra 2.0 goes only on a real notch: 15 becomes 17 on system 232, while 0 stays 0. A
        // connected UF/SG profile gets no addition.
        if (dNotch > 0.1 && !CPbzTools::IsMemberUF_SG(conn.GetConnectedProfile()->GetArticle()))
            dNotch += 2.0;
    }
    CEavAttrList list;
    list.AddDouble(L"Notch", dNotch);
    formula.SetMeasureList(list);
}

void CTarmexSealingMassEntry::SetNamesAndDatas()
{
    const long lSystem = GetSystemID();
    if (lSystem != 42 && lSystem != 232) {
        ReportCondition(L"it works only on the systems 42 and 232");
        return;
    }
    const CPbzWorkPiece& piece = *GetWorkPiece();
    const long lConnType = GetWorking()->GetConnection()->GetConnectedProfile()->GetProfileType();
    // Tested before the article, so a bar of type 763 never becomes a "V8" entry. It also gets no
    // name for bar height, T-cleat type or machine.
    if (piece.GetProfileType() == 763) {
        SetName1(s_strSealingMassEntry);
        SetName2(L"PrType763");
        if (m_bRectangular)
            SetName5(s_strRectangular);
        return;
    }
    // The "V8" mark sits in name 1 here and not in name 5 as in SetV8Name5, because name 5 holds
    // the rectangular mark.
    SetName1(lSystem == 232 && BeginsWithZero(piece.GetArticle()) ? L"V8SealingMassEntry" : s_strSealingMassEntry);
    SetName2(CEavException::FormatText(L"PrType%ld", piece.GetProfileType()));
    SetName3(CString(L"BarHeight") +
             CEavException::FormatText(L"%ld", static_cast<long>(CPbzTools::GetBarHeight(piece.GetArticle()) * 10.0)));
    // For a connected profile of type 763 its type replaces the T-cleat type in name 4, and the
    // early return leaves name 6 unset.
    if (lConnType == 763) {
        SetName4(L"ConnPrType763");
        if (m_bRectangular)
            SetName5(s_strRectangular);
        return;
    }
    SetName4(CEavException::FormatText(L"TCleatType%ld", m_lTCleatType));
    if (m_bRectangular)
        SetName5(s_strRectangular);
    if (FacadeNotch::CreatorMachineType(piece) == 30343)
        SetName6(L"PbzType30343");
}

void CTarmexSealingMassEntry::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    // System, use case 398 and profile type 763 must all agree. The marked macros still go through
    // the side 2 adjustment that follows.
    if ((GetSystemID() == 42 || GetSystemID() == 232) && static_cast<long>(piece.GetUseCase()) == 398 &&
        piece.GetProfileType() == 763)
        MarkUnchanged(vctMacros);
    AdjustReferencePoint(vctMacros, true, false, L"RA", L"");
}
