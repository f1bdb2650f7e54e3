/*
 * Computes the measure of the long drilling hole at a joint and the rule key that goes with it.
 * SetFormulaMeasure gathers the facts about bar and partner, lets SetHoleMeasure find the basic
 * measure, then corrects it for gasket and alpha. SetNamesAndDatas turns the same stored facts
 * into names, by system first and profile type second, and reports a bar it refuses. Afterwards
 * AreMacroMassesOK drops macros without a usable measure 1, and ChangeReferencePoint uses the
 * right-angle and turned flags, so the methods build on each other in this order.
 */
#include "workings/facade/TarmexLongDrillingHoleFacade.h"

#include "eav/AttrList.h"
#include "eav/EavException.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "working/TarmexFacadeTool.h"
#include "workings/facade/FacadeNotchSupport.h"
#include "workings/facade/TarmexTCleatFamily.h"
#include "workings/facade/TarmexWorkingMembers.h"

#include <cmath>
#include <numbers>

CTarmexLongDrillingHoleFacade::CTarmexLongDrillingHoleFacade(CPbzWorkPiece* pPiece, CPbzWorking* pWorking)
{
    Init();
    m_pWorkPiece = pPiece;
    m_pWorking = pWorking;
}

void CTarmexLongDrillingHoleFacade::Init()
{
    // -1 stands for no T-cleat type yet and matches none of the types tested below.
    m_lTCleatType = -1;
    m_dHole = 0.0;
    m_bEndTransom = m_bMiddleTransom = m_bTurned = m_bRectangular = m_bUp = false;
    m_bAlpha = m_bPositiveAlpha = m_bSecondAngle90 = m_bFirstAngle90 = false;
    m_bDrainageL2 = m_bConnMullion = m_bConnMiddleTransom = false;
    m_lConnProfileType = 0;
    m_dIMeasure = 0.0;
}

// Only sides 1 and 2 are evaluated. On another side both flags keep their value, false after Init,
// so the cut then counts as not square.
void CTarmexLongDrillingHoleFacade::EvaluateAdaptAngles()
{
    const CPbzConnection& conn = *GetWorking()->GetConnection();
    const long lSide = static_cast<long>(conn.GetProfileSide());
    if (lSide == 1 || lSide == 2) {
        const FacadeNotch::SAdaptAnglesRight right = FacadeNotch::AreAdaptAnglesRight(*GetWorkPiece(), conn);
        m_bFirstAngle90 = right.bFirst;
        m_bSecondAngle90 = right.bSecond;
    }
}

// The first matching branch wins, so the order of the tests is part of the rule: special systems
// come before the Korsa 50 S pairings, and the fixed defaults come last. It reads the members that
// SetFormulaMeasure has just filled. rdNotch is written only for systems 42, 233 and 232 and
// otherwise keeps the caller's value.
void CTarmexLongDrillingHoleFacade::SetHoleMeasure(double dAngle, bool bTransom, bool bConnSplitMullion,
                                                   double& rdNotch)
{
    CPbzWorkPiece* pPiece = GetWorkPiece();
    CPbzWorking* pWorking = GetWorking();
    const long sys = GetSystemID();
    auto hole = [&]() { return CTarmexWorkingMembers::GetHoleMass(pWorking, pPiece); };
    const long lUseCase = static_cast<long>(pPiece->GetUseCase());
    // Asked before the Tolvo 50 family, so the slope correction for T-cleat type 119 does not
    // reach these two systems.
    if (sys == 51 || sys == 9) {
        m_dHole = hole();
    } else if (pPiece->GetProfileType() == 6 && m_lConnProfileType == 951 && CPbzTools::IsKorsa50Plus(sys) &&
               !CPbzTools::IsKorsa50PlusS(sys)) {
        m_dHole = hole();
    } else if (CPbzTools::IsTolvo50(sys)) {
        m_dHole = hole();
        if (m_lTCleatType == 119) {
            // The deviation from a right angle, the same for 60 and 120 degrees. At a right angle
            // it is 0 and the measure stays as looked up. A hole of 10 at 60 degrees gives 10 /
            // 0.866 + 25 * 0.577 = 11.55 + 14.43 = 25.98.
            const double x = std::fabs(std::numbers::pi / 2.0 - dAngle);
            m_dHole = m_dHole / std::cos(x) + 25.0 * std::tan(x);
        }
    } else if (sys == 42 || sys == 233) {
        m_dHole = hole();
        rdNotch = CTarmexWorkingMembers::GetNotchMass(pWorking, pPiece);
    } else if (sys == 232) {
        m_dHole = hole();
        rdNotch = CTarmexWorkingMembers::GetNotchMass(pWorking, pPiece);
        // The 0.1 keeps a notch of practically 0 from being turned into one of 2 mm. A notch of 3
        // becomes 5, unless the partner's article passes IsMemberUF_SG.
        if (rdNotch > 0.1 && !CPbzTools::IsMemberUF_SG(pWorking->GetConnection()->GetConnectedProfile()->GetArticle()))
            rdNotch += 2.0;
    } else if (m_bMiddleTransom && !m_bDrainageL2 && m_bConnMullion && m_dIMeasure == 8.0) {
        m_dHole = 16.5;
    } else if (m_bMiddleTransom && m_bDrainageL2 && m_bConnMullion && m_dIMeasure == 8.0) {
        m_dHole = 15.2;
    } else if (!m_bConnMullion && bTransom) {
        m_dHole = hole();
    } else if (m_bConnMullion && m_lConnProfileType != 126 && m_lConnProfileType != 127 && lUseCase == 42) {
        const double h = hole();
        if (!bTransom && m_dIMeasure == 15.0)
            m_dHole = h + 2.5;
        else if (!bTransom && m_dIMeasure == 8.0)
            m_dHole = h + 6.0;
        else if (m_bEndTransom && m_dIMeasure == 8.0)
            m_dHole = h + 3.5;
        else
            m_dHole = h;
    } else if (bConnSplitMullion && !bTransom) {
        m_dHole = hole() + 2.5;
    } else if (m_bConnMiddleTransom && !bTransom) {
        m_dHole = hole() + 2.5;
    } else if (m_bConnMullion && (m_lConnProfileType == 126 || m_lConnProfileType == 127) && bTransom) {
        // Fixed for transoms at mullion types 126 and 127. Other bars that still meet a Korsa 50 S
        // mullion after this branch get no new value: m_dHole keeps what it held, 0 after Init.
        m_dHole = 11.3;
    } else if (m_bConnMullion) {
        // kept as it is
    } else if (CPbzTools::IsKorsaPlus(sys)) {
        // Reached only when no Korsa 50 S pairing above applied; the T-cleat type then separates
        // the two fixed values.
        m_dHole = m_lTCleatType == 110 ? 8.6 : 10.5;
    } else {
        m_dHole = 10.0;
    }
}

void CTarmexLongDrillingHoleFacade::SetFormulaMeasure(CEavCalcFormula& formula)
{
    CPbzWorkPiece* pPiece = GetWorkPiece();
    CPbzWorking* pWorking = GetWorking();
    const CPbzConnection& conn = *pWorking->GetConnection();
    const CPbzProfile& connected = *conn.GetConnectedProfile();
    const long sys = GetSystemID();

    m_lTCleatType = CTarmexTCleatFamily::GetTCleatType(pWorking, pPiece);
    m_bConnMullion = CPbzTools::IsKorsa50sMullion(connected.GetArticle());
    const bool bConnSplitMullion = FacadeNotch::IsKorsa50sSplitMullion(connected.GetArticle());
    m_bConnMiddleTransom = CPbzTools::IsKorsa50sMiddleTransom(connected.GetArticle());
    m_lConnProfileType = connected.GetProfileType();
    if (m_bConnMullion || m_bConnMiddleTransom)
        m_dIMeasure = CPbzTools::GetIMeasure(connected.GetArticle());

    const double dAngle = conn.GetAngle();
    const double dAlpha = conn.GetAlpha();
    const FacadeNotch::SAngles angles = FacadeNotch::Classify(dAngle, dAlpha);
    m_bRectangular = angles.bRectangular;
    m_bUp = angles.bRising;
    m_bAlpha = angles.bAlpha;
    m_bPositiveAlpha = angles.bPositiveAlpha;

    const CString& strArticle = pPiece->GetArticle();
    const bool bTransom = CPbzTools::IsKorsa50sTransom(strArticle);
    m_bEndTransom = CPbzTools::IsKorsa50sEndTransom(strArticle);
    m_bMiddleTransom = CPbzTools::IsKorsa50sMiddleTransom(strArticle);
    m_bDrainageL2 = CPbzTools::IsDrainageL2(strArticle);
    double dNotch = 0.0;
    // Every member that SetHoleMeasure tests has to be set by now; a fact gathered later would
    // silently send it into another branch.
    SetHoleMeasure(dAngle, bTransom, bConnSplitMullion, dNotch);

    // The measure before the gasket deduction, kept because the formula for a positive alpha needs
    // it undiminished.
    const double dH0 = m_dHole;
    // A gasket at the joint takes 2 mm off, so 10.5 becomes 8.5. A Korsa 50 S mullion as partner
    // rules the deduction out.
    if (CPbzTools::IsKorsaPlus(sys) && conn.GetGasketDepth() > 0.0 && !m_bConnMullion) {
        // Pairs of system and T-cleat type that keep the full measure in spite of the gasket. Both
        // halves must match: system 177 with type 121 is exempt, with type 110 it is not.
        const bool bExempt = ((sys == 177 || sys == 139 || sys == 143) && m_lTCleatType == 121) ||
                             ((sys == 176 || sys == 127 || sys == 129) && m_lTCleatType == 110);
        if (!bExempt)
            m_dHole -= 2.0;
    }

    // At a joint turned by an alpha the measure found so far is replaced, the gasket deduction
    // included. Tolvo 50 is the exception and keeps it.
    if (m_bAlpha) {
        if (sys == 51) {
            m_dHole = CTarmexWorkingMembers::GetHoleMass(pWorking, pPiece);
            if (m_bPositiveAlpha) {
                // Has to run before the flag is read. On system 51 a hole remains only for a
                // positive alpha with the first angle square; otherwise the measure is 0.
                EvaluateAdaptAngles();
                if (!m_bFirstAngle90)
                    m_dHole = 0.0;
            } else {
                m_dHole = 0.0;
            }
        } else if (CPbzTools::IsTolvo50(sys)) {
            // The measure is not touched; the angle flags are refreshed for the word "Convex90" in
            // SetNamesAndDatas.
            if (m_bPositiveAlpha)
                EvaluateAdaptAngles();
        } else if (m_bPositiveAlpha) {
            const double n = CTarmexWorkingMembers::GetNotchMass(pWorking, pPiece) - dH0;
            // A partner of type 6 has the difference of notch and hole stretched along the
            // incline.
            const double m = m_lConnProfileType == 6 ? n / std::cos(dAlpha) : n;
            // With width 50, offset 0, alpha 30 degrees, notch 30 and hole 10 the difference is
            // 20, and the measure is 3.46 + 28.87 - 20 = 12.33. At a partner of type 6 the
            // difference grows to 23.09 and 9.24 remains.
            m_dHole = 6.0 * std::tan(dAlpha) + (connected.GetWidth() / 2.0) / std::cos(dAlpha) - conn.GetOffset() - m;
        } else if (ToDegrees(std::fabs(dAlpha)) > 10.0) {
            // The same 10 degree limit decides in SetNamesAndDatas whether such a joint gets a
            // key; change both together.
            m_dHole = 0.0;
        } else {
            // The tangent takes alpha without its sign, the sine with it, so for a negative alpha
            // the 4.2 term is subtracted. At -5 degrees and a bar depth of 100: 8.22 + 15.06 -
            // 0.37 - 7.17 = 15.74.
            m_dHole = std::tan(std::fabs(dAlpha)) * (pPiece->GetDepth() - 6.0) + 15.0 / std::cos(dAlpha) +
                      4.2 * std::sin(dAlpha) - 7.2 * std::cos(dAlpha);
        }
    }

    CEavAttrList list;
    list.AddDouble(L"MassM1", m_dHole);
    // At a right angle the variable does not exist in the list, so only rules for sloped joints
    // can use it.
    if (!m_bRectangular)
        list.AddDouble(L"HorzAngle", angles.dHorzAngle);
    // The same three systems for which SetHoleMeasure looks up a notch; for the others dNotch is
    // still 0 and is not offered.
    if (sys == 42 || sys == 233 || sys == 232)
        list.AddDouble(L"NotchMass", dNotch);
    formula.SetMeasureList(list);
}

void CTarmexLongDrillingHoleFacade::SetTransomNames()
{
    if (m_bEndTransom) {
        SetName2(L"Korsa50sFinishTr");
    } else if (m_bMiddleTransom) {
        SetName2(m_bDrainageL2 ? L"Korsa50sMiddleTrL2" : L"Korsa50sMiddleTr");
        if (m_bConnMiddleTransom)
            SetName4(L"ConnKorsa50sMiddleTr");
        else if (m_dIMeasure == 8.0)
            SetName4(L"ConnIMeasure8");
        else if (m_bConnMullion && (m_lConnProfileType == 126 || m_lConnProfileType == 127))
            SetName4(L"ConnKorsa50+SSplitMu");
    }
}

// Depends on the members from SetFormulaMeasure. The order of the system tests matters: 127, 129
// and 176 are caught by the Korsa 60 Plus branch before the Korsa 50 Plus S family is asked.
void CTarmexLongDrillingHoleFacade::SetNamesAndDatas()
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    const CPbzConnection& conn = *GetWorking()->GetConnection();
    const CPbzProfile& connected = *conn.GetConnectedProfile();
    const long sys = GetSystemID();
    const long prType = piece.GetProfileType();
    const long cType = m_lConnProfileType;
    auto fmt = [](const wchar_t* pszFormat, long l) { return CEavException::FormatText(pszFormat, l); };

    // System 9 keys by its own words even where the host data puts it in the Tolvo50 family.
    if (sys == 9) {
        SetName1(s_strLongDrillingHole);
        if (m_bRectangular)
            SetName4(s_strRectangular);
    } else if (sys == 51 || CPbzTools::IsTolvo50(sys)) {
        SetName1(fmt(L"PrType%ld", prType));
        SetName3(fmt(L"TCleatType%ld", m_lTCleatType));
        SetName4(m_bRectangular ? CString(s_strRectangular) : SlopeWord());
        // Both flags come from EvaluateAdaptAngles, which SetFormulaMeasure has run for these
        // systems at a positive alpha.
        if (m_bPositiveAlpha && m_bSecondAngle90 && m_bFirstAngle90)
            SetName5(L"Convex90");
    } else if (sys == 42 || sys == 233 || sys == 232) {
        // Only system 232 looks at the first character of the article: with a leading 0 a bar of
        // type 6 is keyed "V8PrType6", otherwise "PrType6".
        const bool bV8 = sys == 232 && piece.GetArticle().Left(1) == L"0";
        SetName1(fmt(bV8 ? L"V8PrType%ld" : L"PrType%ld", prType));
        SetName3(fmt(L"TCleatType%ld", m_lTCleatType));
        if (m_bRectangular)
            SetName4(s_strRectangular);
        if (cType == 763)
            SetName5(L"ConnPrType763");
    } else if (CPbzTools::IsKorsa60Plus(sys) || sys == 127 || sys == 129 || sys == 176 || sys == 32 || sys == 144) {
        const long lLevel = CPbzTools::GetDrainageLevel(piece.GetArticle());
        const long lConnLevel = CPbzTools::GetDrainageLevel(connected.GetArticle());
        // The ordinary key. The bar must have a lower drainage level than its partner, as 1
        // against 2; equal levels are reported. Name2 to Name4 are filled in either case.
        auto setSloped = [&]() {
            if (lLevel < lConnLevel)
                SetName1(s_strLongDrillingHole);
            else
                ReportProfileValue(L"drainageLevel", piece, lLevel, lConnLevel);
            SetTransomNames();
            // A sloped joint at a partner of type 485 gets no Name3 at all.
            if (m_bRectangular)
                SetName3(s_strRectangular);
            else if (cType != 485)
                SetName3(SlopeWord());
        };
        // Profile type 6 is named as the reason first, even where the cut is not square either.
        const auto reportAngled = [&] {
            if (prType == 6)
                ReportCondition(L"at a joint turned by an alpha it drills no bar of profile type 6");
            else
                ReportCondition(L"at a joint turned by an alpha it drills only where the bar's cut at the joint is square "
                                L"(its second cut angle a right angle); at the joint {0} it is not",
                                {conn.GetID()});
        };
        // Asked before the special profile types below, so at a turned joint a bar of type 531 or
        // 1154 is judged by its angles and not by those branches.
        if (m_bAlpha) {
            // Needed here because SetFormulaMeasure evaluates the angles only for system 51 and
            // Tolvo 50; without it the square-cut test would fail for every bar.
            EvaluateAdaptAngles();
            if (m_bPositiveAlpha) {
                if (m_bSecondAngle90 && prType != 6)
                    setSloped();
                else
                    reportAngled();
            } else if (ToDegrees(std::fabs(conn.GetAlpha())) <= 10.0 && m_bSecondAngle90 && prType != 6) {
                // For a negative alpha of up to 10 degrees, the limit included: -8 degrees is
                // drilled, -12 is reported below with its angle.
                SetName1(L"DrillingHoleConcav");
                if (m_bRectangular)
                    SetName3(s_strRectangular);
            } else if (ToDegrees(std::fabs(conn.GetAlpha())) > 10.0) {
                ReportCondition(L"at a joint turned by a negative alpha it drills only up to 10 degrees (0.1745 rad); the "
                                L"joint {0} turns by {v} rad",
                                {conn.GetID()}, conn.GetAlpha());
            } else {
                reportAngled();
            }
        } else if (prType == 531) {
            ReportCondition(L"it drills no long hole into a bar of profile type 531");
        } else if (prType == 1154 || prType == 530) {
            // Read later by ChangeReferencePoint, which then exchanges only A/E even at a right
            // angle.
            m_bTurned = true;
            SetName1(s_strLongDrillingHole);
            if (m_bRectangular)
                SetName3(s_strRectangular);
            SetName5(fmt(L"PrType%ld", prType));
            SetName6(fmt(L"PrRot%ld", static_cast<long>(piece.GetProfileRotation())));
        } else if (prType != 6 && FacadeNotch::IsInnerCornerMullion(cType)) {
            // A bar exactly 5 mm deeper still passes: at a mullion of 150 mm a bar of 155 is
            // drilled, and one of 156 is reported as 6 mm deeper.
            if (connected.GetDepth() + 5.0 >= piece.GetDepth())
                SetName1(s_strLongDrillingHole);
            else
                ReportCondition(L"at an inner corner mullion it drills only a bar at most 5 mm deeper than the mullion "
                                L"{p}; the bar is deeper by {v} mm",
                                {}, piece.GetDepth() - connected.GetDepth(), &connected);
            SetName3(m_bRectangular ? CString(s_strRectangular) : SlopeWord());
        } else if (prType == 6 && cType == 951) {
            // The same pairing, type 6 at type 951, has its own branch in SetHoleMeasure. It is
            // the only way a bar of type 6 gets a key in this group of systems.
            SetName1(fmt(L"PrType%ld", 6));
            SetName3(fmt(L"TCleatType%ld", m_lTCleatType));
            if (m_bRectangular)
                SetName4(s_strRectangular);
            SetName5(fmt(L"ConnPrType%ld", 951));
        } else if (prType == 449 || prType == 450) {
            SetName1(L"");
        } else if (prType != 6) {
            setSloped();
        } else {
            ReportCondition(L"it drills a bar of profile type 6 only where it meets a profile of type 951; the profile "
                            L"{p} it meets at the joint {0} is of type {1}",
                            {conn.GetID(), cType}, 0.0, &connected);
        }
    } else if (CPbzTools::IsKorsa50PlusS(sys)) {
        // Either condition alone refuses the bar, so the report gives both values. The transom and
        // right-angle words follow regardless.
        if (prType != 6 && static_cast<long>(connected.GetUseCase()) != 44)
            SetName1(s_strLongDrillingHole);
        else
            ReportCondition(L"on Korsa 50 Plus S it drills no bar of profile type 6 and none meeting a corner mullion "
                            L"(use case 44); the bar's profile type is {0}, the profile {p} it meets is of use case {1}",
                            {prType, static_cast<long>(connected.GetUseCase())}, 0.0, &connected);
        SetTransomNames();
        if (m_bRectangular)
            SetName3(s_strRectangular);
    } else if (sys == 62 || sys == 104) {
        SetName1(s_strLongDrillingHole);
        if (m_bRectangular)
            SetName3(s_strRectangular);
    } else {
        ReportSystemFamily(sys, L"Tolvo50, Korsa60Plus or Korsa50PlusS");
    }
}

// Macros other than 2 and 15 pass unseen. For these two a missing measure 1 counts like a 0 and
// drops the macro; a negative one is kept, since only 0 is refused.
bool CTarmexLongDrillingHoleFacade::AreMacroMassesOK(const CTarmexMacro& macro, const CString& /*strM1*/,
                                                     const std::map<long, long>& mapMasses)
{
    if (macro.GetMakroNr() != 2 && macro.GetMakroNr() != 15)
        return true;
    const auto it = mapMasses.find(1);
    return it != mapMasses.end() && it->second != 0;
}

void CTarmexLongDrillingHoleFacade::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    // R/L is exchanged only at a right angle and for a bar not marked as turned; in the other
    // cases the exchange is limited to A/E.
    AdjustReferencePoint(vctMacros, true, false, m_bTurned ? L"A" : (m_bRectangular ? L"RA" : L"A"), L"");
}

// Says in words what AreMacroMassesOK tests, so macro numbers and measure must stay the same in
// both.
void CTarmexLongDrillingHoleFacade::ReportNoMacroTaken(long lDropped)
{
    ReportCondition(L"it keeps a macro 2 or 15 only where its measure 1 is not 0; that of its {0} macro(s) came out 0 "
                    L"at the joint {1}",
                    {lDropped, GetWorking()->GetConnection()->GetID()});
}
