/*
 * Works out the measures and key names for notching a facade bar from below where it meets another
 * profile. SetFormulaMeasure reads the joint, keeps its angles, depths, gasket and notch depth in
 * the members and hands the measures to the formula. SetNamesAndDatas relies on those members and
 * so must run afterwards; it settles Tolvo50 and notch depths up to 0.1 itself and passes larger
 * ones to SetNamesWithNotch, which branches by system. Where a condition for Name1 fails, a
 * ReportCondition message usually gives the reason. ChangeReferencePoint needs the stored
 * right-angle flag as well.
 */
#include "workings/facade/TarmexNotchFacadeBottom.h"

#include "eav/AttrList.h"
#include "eav/EavException.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "workings/facade/FacadeNotchSupport.h"
#include "workings/facade/TarmexTCleatFamily.h"
#include "workings/facade/TarmexWorkingMembers.h"

#include <cmath>

CTarmexNotchFacadeBottom::CTarmexNotchFacadeBottom(CPbzWorkPiece* pPiece, CPbzWorking* pWorking)
{
    Init();
    m_pWorkPiece = pPiece;
    m_pWorking = pWorking;
}

void CTarmexNotchFacadeBottom::Init()
{
    m_dGasket = m_dNotchMass = m_dDepth = m_dConnDepth = 0.0;
    m_bConnMullion = m_bConnTransom = false;
    // -1 stands for a type not yet determined; it equals neither 110 nor 111, the two T-cleat
    // types the naming code tests for.
    m_lTCleatType = -1;
    m_bNotchRow = false;
    m_bRectangular = m_bRising = m_bAlpha = m_bPositiveAlpha = m_bLaidFlat = false;
}

// Besides filling the formula's list, this stores the state the naming methods decide by; only
// m_bLaidFlat is left to SetNamesAndDatas. The list is handed over once, at the end, so a new
// measure has to be added before that call.
void CTarmexNotchFacadeBottom::SetFormulaMeasure(CEavCalcFormula& formula)
{
    CPbzWorkPiece* pPiece = GetWorkPiece();
    CPbzWorking* pWorking = GetWorking();
    const CPbzConnection& conn = *pWorking->GetConnection();
    const CPbzProfile& connected = *conn.GetConnectedProfile();
    const long lSystem = GetSystemID();
    const CString& strConnArticle = connected.GetArticle();

    m_bConnMullion = CPbzTools::IsKorsa50sMullion(strConnArticle);
    m_bConnTransom = CPbzTools::IsKorsa50sTransom(strConnArticle);
    const double dAlpha = conn.GetAlpha();
    const FacadeNotch::SAngles angles = FacadeNotch::Classify(conn.GetAngle(), dAlpha);
    m_bRectangular = angles.bRectangular;
    m_bRising = angles.bRising;
    m_bAlpha = angles.bAlpha;
    m_bPositiveAlpha = angles.bPositiveAlpha;

    const bool bKorsaPlus = CPbzTools::IsKorsaPlus(lSystem);
    const bool bTolvo = CPbzTools::IsTolvo50(lSystem);
    // The offset enters only the KorsaPlus and Tolvo50 formulas further down, so it is not read
    // for other systems.
    const double dOffset = bKorsaPlus || bTolvo ? conn.GetOffset() : 0.0;
    m_lTCleatType = CTarmexTCleatFamily::GetTCleatType(pWorking, pPiece);

    const long lUseCase = static_cast<long>(pPiece->GetUseCase());
    const long lConnUseCase = static_cast<long>(connected.GetUseCase());
    // This pairing takes no notch depth on systems 42 and 232, yet it is still notched:
    // SetNamesAndDatas repeats the same test and sets Name1 for it although the depth is 0. Change
    // both places together.
    const bool bGlassToGlass = lUseCase == 399 && lConnUseCase == 398;
    if (lSystem == 42) {
        // A bar outside the UF/SG family that meets a UF/SG member of use case 400 or 396 skips
        // the lookup. Its depth of 0 leads to the zero-depth branch of SetNamesAndDatas, where it
        // gets "ConnSG" as Name4.
        const bool bSgToBar = !CPbzTools::IsMemberUF_SG(pPiece->GetArticle()) && CPbzTools::IsMemberUF_SG(strConnArticle) &&
                              (lConnUseCase == 400 || lConnUseCase == 396);
        m_dNotchMass = bGlassToGlass || bSgToBar ? 0.0 : CTarmexWorkingMembers::GetNotchMass(pWorking, pPiece, m_bNotchRow);
    } else if (lSystem == 232) {
        m_dNotchMass = 0.0;
        if (!bGlassToGlass) {
            m_dNotchMass = CTarmexWorkingMembers::GetNotchMass(pWorking, pPiece, m_bNotchRow);
            // The extra 2 mm goes only onto a real notch. A looked-up 10.0 becomes 12.0, while
            // 0.05 stays 0.05 and is later turned down by the 0.1 limit; adding the 2 mm without
            // this test would lift it over that limit.
            if (m_dNotchMass > 0.1 && !CPbzTools::IsMemberUF_SG(strConnArticle))
                m_dNotchMass += 2.0;
        }
    } else {
        // A fire-rated profile met at an angle gets depth 0 without a lookup. SetNamesAndDatas
        // tests the same condition again to tell this case from a depth of 0 that came from the
        // facade file.
        m_dNotchMass = CPbzTools::IsBf(connected.GetSystem()) && !m_bRectangular
                           ? 0.0
                           : CTarmexWorkingMembers::GetNotchMass(pWorking, pPiece, m_bNotchRow);
    }

    m_dGasket = conn.GetGasketDepth();
    // On system 9 the gasket counts as present or absent: a depth of 3.0 or 8.0 becomes 5.0, and 0
    // stays 0.
    if (lSystem == 9 && m_dGasket > 0.0)
        m_dGasket = 5.0;
    m_dDepth = pPiece->GetDepth();
    m_dConnDepth = connected.GetDepth();

    CEavAttrList list;
    if (lSystem == 42)
        list.AddDouble(L"BarHeight", CPbzTools::GetBarHeight(pPiece->GetArticle()));
    const double dWidth = connected.GetWidth();
    if (bKorsaPlus) {
        // Upward joint: with alpha such that tan is 0.75 and cos 0.8, a joined width of 50 and an
        // offset of 10, NotchAlpha is 6 * 0.75 + 25 / 0.8 - 10 = 25.75. The trigonometric
        // functions take alpha in radians, as the joint gives it.
        if (m_bPositiveAlpha)
            list.AddDouble(L"NotchAlpha", 6.0 * std::tan(dAlpha) + (dWidth * 0.5) / std::cos(dAlpha) - dOffset);
        else if (m_bAlpha)
            list.AddDouble(L"NotchAlpha", std::tan(std::fabs(dAlpha)) * (m_dDepth - 6.0) +
                                              (dWidth * 0.5 - 10.0) / std::cos(std::fabs(dAlpha)));
    } else if (bTolvo) {
        // M2 and M3 are added to the list even when they stay 0, so the rules find them at each
        // Tolvo50 joint.
        double dM2 = 0.0;
        double dM3 = 0.0;
        if (m_bPositiveAlpha) {
            const double c = std::cos(dAlpha);
            const double t = std::tan(dAlpha);
            // The division by the tangent needs an alpha other than 0, which is why the
            // calculation is kept to upward joints. With tan 0.75, cos 0.8, bar depth 100, joined
            // width 50 and offset 37.25, d is 100 - (37.25 - 31.25) / 0.75 = 92, which gives M2 =
            // 69 and M3 = 115.
            const double d = m_dDepth - (dOffset - dWidth * 0.5 / c) / t;
            dM2 = t * d;
            dM3 = d / c;
        }
        list.AddDouble(L"M2", dM2);
        list.AddDouble(L"M3", dM3);
        list.AddDouble(L"ProfWi", pPiece->GetWidth());
    }
    list.AddDouble(L"NotchMass", m_dNotchMass);
    list.AddDouble(L"TCleatGasket", m_dGasket);
    list.AddDouble(L"ProfDe", m_dDepth);
    list.AddDouble(L"DepthConnProfile", m_dConnDepth);
    // HorzAngle is missing from the list at a right angle, and Alpha at a joint without
    // inclination, so a rule that uses either one has to apply to such joints only.
    if (!m_bRectangular)
        list.AddDouble(L"HorzAngle", angles.dHorzAngle);
    if (m_bAlpha)
        list.AddDouble(L"Alpha", angles.dAlphaDeg);
    formula.SetMeasureList(list);
}

void CTarmexNotchFacadeBottom::SetNamesAndDatas()
{
    CPbzWorkPiece* pPiece = GetWorkPiece();
    const CPbzConnection& conn = *GetWorking()->GetConnection();
    const CPbzProfile& connected = *conn.GetConnectedProfile();
    const long lSystem = GetSystemID();
    // This must be set before the branches below, since SetNamesWithNotch and the KorsaPlus helper
    // read it too.
    m_bLaidFlat = FacadeNotch::IsLaidFlat(*pPiece);

    // Tolvo50 is settled here without regard to the notch depth, and Names 2 to 4 are set even
    // when Name1 is refused.
    if (CPbzTools::IsTolvo50(lSystem)) {
        const FacadeNotch::SAdaptAnglesRight right = FacadeNotch::AreAdaptAnglesRight(*pPiece, conn);
        if ((connected.GetProfileType() == 6 || right.bFirst) && right.bSecond && m_bPositiveAlpha)
            SetName1(s_strNotchBottom);
        else if (!m_bPositiveAlpha)
            ReportCondition(L"on the Tolvo50 systems it notches only at a joint inclined upwards; the joint {0}'s \"alpha\" is "
                            L"{v} rad",
                            {conn.GetID()}, conn.GetAlpha());
        else if (!right.bSecond)
            ReportCondition(L"on the Tolvo50 systems it notches only where the bar's second cut angle at the joint's end (angle 2 "
                            L"at the start, 4 at the end) is a right angle; at the joint {0} it is not",
                            {conn.GetID()});
        else
            ReportCondition(L"on the Tolvo50 systems it notches only where the joined profile is of profile type 6 or the bar's "
                            L"first cut angle at the joint's end (angle 1 at the start, 3 at the end) is a right angle; at the "
                            L"joint {0} the joined profile {p} is of type {1} and the angle is not",
                            {conn.GetID(), connected.GetProfileType()}, 0.0, &connected);
        SetName2(CEavException::FormatText(L"PrType%ld", pPiece->GetProfileType()));
        if (m_bRectangular)
            SetName3(s_strRectangular);
        SetName4(CEavException::FormatText(L"ConnPrType%ld", connected.GetProfileType()));
        return;
    }

    const long lUseCase = static_cast<long>(pPiece->GetUseCase());
    const long lConnUseCase = static_cast<long>(connected.GetUseCase());
    const bool bGlassToGlass = lUseCase == 399 && lConnUseCase == 398;
    const bool bBarSG = CPbzTools::IsMemberUF_SG(pPiece->GetArticle());
    // The exact comparison holds because the skipped lookups assign a literal 0.0. A small depth
    // such as 0.05 passes on to the 0.1 check below.
    if (m_dNotchMass == 0.0) {
        if (lSystem == 42 || (lSystem == 232 && bGlassToGlass)) {
            SetName2(bBarSG ? L"SG" : (lSystem == 42 ? L"F" : L"STD"));
            if (m_bRectangular)
                SetName3(s_strRectangular);
            if (bGlassToGlass) {
                SetName1(s_strNotchBottom);
                SetName4(CEavException::FormatText(L"ConnPrType%ld", connected.GetProfileType()));
            } else {
                // Only system 42 gets here, as system 232 enters this block only with the 399/398
                // pairing. Unlike that pairing, such a bar is not notched when laid flat.
                SetName4(CPbzTools::IsMemberUF_SG(connected.GetArticle()) ? L"ConnSG" : L"ConnF");
                if (!m_bLaidFlat)
                    SetName1(s_strNotchBottom);
                else
                    ReportLaidFlat();
            }
        } else if (CPbzTools::IsBf(connected.GetSystem()) && !m_bRectangular && lSystem != 232) {
            ReportCondition(L"it gets no notch depth at a joint that meets a fire-rated (Bf) profile at an angle; the joint {0} "
                            L"meets {p} at an angle",
                            {conn.GetID()}, 0.0, &connected);
        } else if (m_bNotchRow) {
            // Without a row the facade file's missing row is told where it was looked up.
            ReportCondition(L"it notches only where the facade file gives the joint a notch depth (NotchMass) above 0.1 mm; for "
                            L"the joint {0} it is 0 (the facade file's row of the bar or the joined profile and the joint's "
                            L"T-cleat type number)",
                            {conn.GetID()});
        }
        return;
    }
    if (m_dNotchMass <= 0.1) {
        ReportCondition(L"it notches only where the facade file gives the joint a notch depth (NotchMass) above 0.1 mm; for the "
                        L"joint {0} it is {v} mm",
                        {conn.GetID()}, m_dNotchMass);
        return;
    }
    SetNamesWithNotch();
}

// Reached only with a notch depth above 0.1 and never for Tolvo50. The first matching branch wins,
// so keep the order of the system tests: KorsaPlus with alpha, for one, has to come before plain
// KorsaPlus.
void CTarmexNotchFacadeBottom::SetNamesWithNotch()
{
    CPbzWorkPiece* pPiece = GetWorkPiece();
    const CPbzConnection& conn = *GetWorking()->GetConnection();
    const CPbzProfile& connected = *conn.GetConnectedProfile();
    const long lSystem = GetSystemID();
    const CString& strArticle = pPiece->GetArticle();
    const long lUseCase = static_cast<long>(pPiece->GetUseCase());

    // Bars that the machine lays flat are only notched by machines that turn them afterwards.
    auto setFlatAware = [&]() {
        if (!m_bLaidFlat) {
            SetName1(s_strNotchBottom);
            return;
        }
        const long lType = FacadeNotch::CurrentMachineType();
        if (lType == 31270 || lType == 32077) {
            SetName1(s_strNotchBottom);
            SetName6(L"WillBeTurned");
        } else {
            ReportCondition(L"the machine lays the bar flat (its depth beyond the machine's standing depth), and only the "
                            L"machine types 31270 and 32077 turn it to notch from below; the machine type is {0}",
                            {lType});
        }
    };

    if (lSystem == 9) {
        if (!m_bLaidFlat)
            SetName1(s_strNotchBottom);
        else
            ReportLaidFlat();
        if (m_bRectangular)
            SetName3(s_strRectangular);
    } else if (lSystem == 42) {
        SetName2(CPbzTools::IsMemberUF_SG(strArticle) ? L"SG" : L"F");
        if (m_bRectangular)
            SetName3(s_strRectangular);
        SetName4(CPbzTools::IsMemberUF_SG(connected.GetArticle()) ? L"ConnSG" : L"ConnF");
        setFlatAware();
    } else if (lSystem == 233) {
        if (m_bRectangular)
            SetName3(s_strRectangular);
        setFlatAware();
    } else if (lSystem == 232) {
        SetName1(s_strNotchBottom);
        if (m_bRectangular)
            SetName3(s_strRectangular);
        if (strArticle.Left(1) == L"0")
            SetName5(L"V8");
    } else if (CPbzTools::IsKorsa_BF_System(lSystem)) {
        SetName1(s_strNotchBottom);
        if (m_bRectangular)
            SetName3(s_strRectangular);
    } else if (CPbzTools::IsBf(lSystem)) {
        // Any other T-cleat type, -1 included, leaves without setting a single name.
        if (m_lTCleatType != 111) {
            CTarmexTCleatFamily::ShowFireRatingMessage(m_lTCleatType, false);
            ReportCondition(L"on the fire-rated (Bf) systems it notches only at T-cleats of type 111; the joint {0}'s is {1}",
                            {conn.GetID(), m_lTCleatType});
            return;
        }
        const bool bArticle = strArticle == L"804113" || strArticle == L"804127";
        if ((lUseCase == 40 && strArticle == L"804113") || (lUseCase == 42 && (bArticle || m_dGasket > 0.0)))
            SetName1(s_strNotchBottom);
        else
            ReportCondition(L"on the fire-rated (Bf) systems it notches the article 804113 of use case 40, and bars of use case "
                            L"42 of the articles 804113 and 804127 or at a joint with a gasket depth; the bar {p} is of use "
                            L"case {0}",
                            {lUseCase}, 0.0, pPiece);
        // The gasket takes precedence over the article: 804113 with a gasket depth of 3.0 gets
        // "TCleatGasket", and with 0 it gets "804113".
        if (m_dGasket > 0.0)
            SetName2(L"TCleatGasket");
        else if (bArticle)
            SetName2(strArticle);
        if (m_bRectangular)
            SetName3(s_strRectangular);
    } else if (CPbzTools::IsKorsaPlus(lSystem) && m_bAlpha) {
        if (m_bPositiveAlpha) {
            if (pPiece->GetProfileType() != 6 && !m_bConnMullion && !m_bConnTransom)
                SetName1(s_strNotchBottom);
            else if (pPiece->GetProfileType() == 6)
                ReportCondition(L"on the KorsaPlus systems a bar of profile type 6 is not notched from below at a joint inclined "
                                L"upwards (the joint {0})",
                                {conn.GetID()});
            else
                ReportKorsa50sMember();
        } else if (FacadeNotch::CreatorMachineType(*pPiece) == 30343) {
            SetName1(L"NotchConcav");
        } else {
            ReportCondition(L"on the KorsaPlus systems a joint inclined downwards is notched (concave) only by the machine type "
                            L"30343; the machine type is {0}",
                            {FacadeNotch::CreatorMachineType(*pPiece)});
        }
        if (m_lTCleatType == 110)
            SetName2(L"TCleatType=110");
        SetVariableName3();
        SetName4(CEavException::FormatText(L"ConnPrType%ld", connected.GetProfileType()));
    } else if (CPbzTools::IsKorsaPlus(lSystem)) {
        if (!FacadeNotch::IsKorsa50sSplitMullion(connected.GetArticle()))
            SetNamesKorsaPlusWithoutAlpha();
        else
            ReportCondition(L"on the KorsaPlus systems it does not notch at a Korsa50s split mullion; the joint {0} joins {p}",
                            {conn.GetID()}, 0.0, &connected);
        // This runs after the helper, which may already have set Name2 to "PrType6".
        if (m_lTCleatType == 110)
            SetName2(L"TCleatType=110");
        SetVariableName3();
    } else if (lSystem == 144 || CPbzTools::IsNerva60V(lSystem)) {
        if (lUseCase == 42)
            SetName1(s_strNotchBottom);
        else
            ReportCondition(L"on the systems 144 and Nerva60V it notches only bars of use case 42; the bar's use case is {0}",
                            {lUseCase});
        if (m_lTCleatType == 110)
            SetName2(L"TCleatType=110");
        if (m_bRectangular)
            SetName3(s_strRectangular);
    } else {
        ReportSystemFamily(lSystem, L"Tolvo50, Korsa_BF, Bf, KorsaPlus or Nerva60V");
    }
}

void CTarmexNotchFacadeBottom::SetNamesKorsaPlusWithoutAlpha()
{
    const CPbzWorkPiece* pPiece = GetWorkPiece();
    const CPbzProfile& connected = *GetWorking()->GetConnection()->GetConnectedProfile();
    const long lType = pPiece->GetProfileType();
    if (lType == 531) {
        ReportCondition(L"on the KorsaPlus systems a bar of profile type 531 is not notched from below");
        return;
    }
    // These two types get Name1 even when the bar is laid flat; the branches below refuse a flat
    // bar.
    if (lType == 530 || lType == 1154) {
        SetName1(s_strNotchBottom);
        SetName5(CEavException::FormatText(L"PrType%ld", lType));
    } else if (lType == 6) {
        if (!m_bLaidFlat && connected.GetProfileType() == 951) {
            SetName1(s_strNotchBottom);
            SetName2(CEavException::FormatText(L"PrType%ld", lType));
        } else if (m_bLaidFlat) {
            ReportLaidFlat();
        } else {
            ReportCondition(L"on the KorsaPlus systems a bar of profile type 6 is notched from below only where it meets a "
                            L"profile of type 951; the joined profile {p} is of type {0}",
                            {connected.GetProfileType()}, 0.0, &connected);
        }
    } else if (!m_bLaidFlat) {
        if (FacadeNotch::IsInnerCornerMullion(connected.GetProfileType())) {
            // A joined depth of 120 allows a bar up to 125 deep; at 126 the notch is refused. This
            // test comes before the Korsa50s one, so an inner corner mullion is judged by depth
            // alone.
            if (m_dConnDepth + 5.0 >= m_dDepth)
                SetName1(s_strNotchBottom);
            else
                ReportCondition(L"at an inner corner mullion it notches only where the mullion is at most 5 mm shallower than "
                                L"the bar; {p} is {0} mm deep, the bar {1} mm",
                                {std::lround(m_dConnDepth), std::lround(m_dDepth)}, 0.0, &connected);
        } else if (!m_bConnMullion && !m_bConnTransom) {
            SetName1(s_strNotchBottom);
        } else {
            ReportKorsa50sMember();
        }
    } else {
        ReportLaidFlat();
    }
}

void CTarmexNotchFacadeBottom::ReportLaidFlat()
{
    ReportCondition(L"the machine lays the bar flat (the bar's depth is beyond the machine model's standing depth), and the "
                    L"bar's system does not notch a bar laid flat from below");
}

void CTarmexNotchFacadeBottom::ReportKorsa50sMember()
{
    ReportCondition(L"on the KorsaPlus systems it does not notch where the bar meets a Korsa50s mullion or transom; the joint "
                    L"{0} joins {p}",
                    {GetWorking()->GetConnection()->GetID()}, 0.0, GetWorking()->GetConnection()->GetConnectedProfile());
}

void CTarmexNotchFacadeBottom::SetVariableName3()
{
    if (m_bRectangular)
        SetName3(s_strRectangular);
    else if (GetWorking()->GetConnection()->GetConnectedProfile()->GetProfileType() != 485)
        SetName3(m_bRising ? L"VariableUp" : L"VariableDown");
}

void CTarmexNotchFacadeBottom::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    // The flag comes from SetFormulaMeasure; before that call it is false and "A" would be passed
    // even at a right angle.
    AdjustReferencePoint(vctMacros, true, false, m_bRectangular ? L"RA" : L"A", L"");
}
