/*
 * Drills a T-cleat from the top of a bar, choosing the key and the slope measures from the joint's
 * angle, its connected profile and the system. SetFormulaMeasure has to run before
 * SetNamesAndDatas, which reads the distance, the angle flags and the drainage level stored there.
 * Korsa Plus systems branch off to SetNamesKorsa, which passes a refused joint to ReportNoDrill.
 * ReportNoDrill works out the reason with conditions of its own, so a change to one needs the
 * matching change in the other.
 */
#include "workings/facade/TarmexTCleatDrillingTop.h"

#include "eav/EavException.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "working/TarmexFacadeTool.h"
#include "workings/facade/TarmexTCleatFamily.h"

#include <cmath>

namespace {

constexpr long s_lCornerMullionUseCase = 44;
constexpr long s_lSidedProfileType = 84;

long UseCase(const CPbzProfile& profile)
{
    return static_cast<long>(profile.GetUseCase());
}

} // namespace

CTarmexTCleatDrillingTop::CTarmexTCleatDrillingTop(CPbzWorkPiece* pPiece, CPbzWorking* pWorking)
{
    Init();
    m_pWorkPiece = pPiece;
    m_pWorking = pWorking;
}

void CTarmexTCleatDrillingTop::Init()
{
    m_dDistance = 0.0;
    m_bConnectedDrainageL2 = m_bSplitMullion = m_bRectangular = m_bRising = false;
    m_dM2Angle = m_dDistanceV = 0.0;
}

// Writes only what applies: at a right angle neither output is touched, and on a system that is
// neither Korsa 50 Plus nor Korsa 60 Plus only rdM2Angle is. The caller therefore has to hand in
// starting values; here they are the zeros from Init.
void CTarmexTCleatDrillingTop::GetSlope(long lSystem, double dAngle, double& rdDistanceV, double& rdM2Angle)
{
    if (CTarmexTCleatFamily::IsRectangular(dAngle))
        return;
    // The angle is in radians, as std::tan takes it. On Korsa 50 Plus a joint at 45 degrees gives
    // a shift of 18.8, one at 60 degrees about 10.85 and one at 120 degrees about -10.85, so the
    // sign tells which way the joint leans.
    if (CPbzTools::IsKorsa50Plus(lSystem))
        rdDistanceV = 18.8 / std::tan(dAngle);
    else if (CPbzTools::IsKorsa60Plus(lSystem))
        rdDistanceV = 23.8 / std::tan(dAngle);
    rdM2Angle = CTarmexTCleatFamily::GetRightAngleDeviation(dAngle);
}

void CTarmexTCleatDrillingTop::SetFormulaMeasure(CEavCalcFormula& formula)
{
    const CPbzConnection& connection = *GetWorking()->GetConnection();
    const double dAngle = connection.GetAngle();
    m_dDistance = connection.GetPosition();
    m_bRectangular = CTarmexTCleatFamily::IsRectangular(dAngle);
    m_bRising = CTarmexTCleatFamily::IsRising(dAngle);
    GetSlope(GetSystemID(), dAngle, m_dDistanceV, m_dM2Angle);
    const long lProfileType = GetWorkPiece()->GetProfileType();
    m_bSplitMullion = lProfileType == 126 || lProfileType == 127;
    m_bConnectedDrainageL2 = CPbzTools::IsDrainageL2(connection.GetConnectedProfile()->GetArticle());

    CEavAttrList measures;
    measures.AddDouble(L"Distance", m_dDistance);
    measures.AddDouble(L"DistanceV", m_dDistanceV);
    measures.AddDouble(L"M2Angle", m_dM2Angle);
    formula.SetMeasureList(measures);
}

void CTarmexTCleatDrillingTop::SetNamesAndDatas()
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    if (!IsJointOnBar(m_dDistance))
        return;
    const long lSystem = GetSystemID();
    if (lSystem == 9 || lSystem == 232) {
        SetName1(s_strTCleatDrillTop);
        if (m_bRectangular)
            SetName3(s_strRectangular);
        if (lSystem == 232 && piece.GetArticle().Left(1) == L"0")
            SetName5(L"V8");
    } else if (CPbzTools::IsKorsaPlus(lSystem)) {
        SetNamesKorsa();
        return;
    }
    // Systems 9 and 232 come through here as well, because only the Korsa Plus branch returns; the
    // exclusion in the last branch keeps them from being reported as a wrong family.
    if (CPbzTools::IsNerva60V(lSystem)) {
        if (UseCase(piece) == 40)
            SetName1(s_strTCleatDrillTop);
        else
            ReportCondition(L"on Nerva 60 V it drills only bars of use case 40; the bar is of use case {0}", {UseCase(piece)});
        if (m_bRectangular)
            SetName3(s_strRectangular);
    } else if (lSystem != 9 && lSystem != 232) {
        ReportSystemFamily(lSystem, L"KorsaPlus or Nerva60V");
    }
}

void CTarmexTCleatDrillingTop::SetNamesKorsa()
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    const CPbzConnection& connection = *GetWorking()->GetConnection();
    const CPbzProfile& connected = *connection.GetConnectedProfile();
    const long lSystem = GetSystemID();
    const long lConnectedType = connected.GetProfileType();
    // Checked first because it ends the method: with a partner of type 6 no name is set, not even
    // the bar's role.
    if (lConnectedType == 6) {
        ReportCondition(L"on Korsa Plus it drills no joint with a profile of type 6; the profile {p} it meets at the joint "
                        L"{0} is one",
                        {connection.GetID()}, 0.0, &connected);
        return;
    }
    const double dAlpha = CTarmexTCleatFamily::GetPartnerAlpha(connection);
    const bool bAlpha = CTarmexTCleatFamily::HasAlpha(dAlpha);
    // The first matching branch decides alone, and the partner's alpha goes before the system.
    // With an alpha the excluded profile types further down are not looked at: on Korsa 60 Plus a
    // partner of type 449 at a positive alpha is drilled as long as it is not on drainage level 2.
    bool bDrill = false;
    if (CTarmexTCleatFamily::IsPositiveAlpha(dAlpha)) {
        bDrill = (CPbzTools::IsKorsa50Plus(lSystem) || CPbzTools::IsKorsa60Plus(lSystem)) && !m_bConnectedDrainageL2;
    } else if (bAlpha) {
        bDrill = !m_bConnectedDrainageL2 && !HasLinkedUseCase(connection, 167);
    } else if (CPbzTools::IsKorsa50PlusS(lSystem)) {
        // Tested before Korsa 50 Plus, so this system follows the depth rule and not the list of
        // excluded types.
        bDrill = !m_bConnectedDrainageL2 && IsDepthMachined();
    } else if (CPbzTools::IsKorsa50Plus(lSystem)) {
        bDrill = !m_bConnectedDrainageL2 && lConnectedType != 449 && lConnectedType != 450 && lConnectedType != 451 &&
                 lConnectedType != 531 && lConnectedType != 1154;
    } else {
        // Level 2 alone is no obstacle here; the bar must also be of type 6. With a level-2
        // partner of type 100, a bar of type 6 is refused and one of type 84 is drilled.
        bDrill = !(m_bConnectedDrainageL2 && piece.GetProfileType() == 6) && lConnectedType != 449 && lConnectedType != 450 &&
                 lConnectedType != 451;
    }
    // A refusal does not end the method: names 2 and 3 are still filled, and what the key lacks is
    // name 1.
    if (bDrill)
        SetName1(s_strTCleatDrillTop);
    else
        ReportNoDrill(dAlpha, lConnectedType);

    const bool bKorsa50 = CPbzTools::IsKorsa50Plus(lSystem) || CPbzTools::IsKorsa50PlusS(lSystem);
    if (UseCase(piece) == s_lCornerMullionUseCase && piece.GetProfileType() == s_lSidedProfileType) {
        SetName2(CEavException::FormatText(L"PrType%ld", s_lSidedProfileType));
        const CString strSide = CTarmexTCleatFamily::GetSideWord(connection, m_bRectangular, m_bRising, true);
        if (!strSide.IsEmpty())
            SetName4(strSide);
    } else if (m_bSplitMullion && bKorsa50) {
        // Only the Korsa 50 systems name the split, type 126 with the bar and type 127 without it.
        // On other Korsa Plus systems the same profile ends up as a plain "Mullion".
        SetName2(piece.GetProfileType() == 126 ? L"SplitMullionWithBar" : L"SplitMullionWithoutBar");
    } else if (CPbzTools::IsKorsa50PlusS(lSystem) && CPbzTools::IsKorsa50sMiddleTransom(piece.GetArticle())) {
        SetName2(L"Korsa50sMiddleTransom");
    } else {
        SetName2(L"Mullion");
    }
    SetName3(m_bRectangular ? CString(s_strRectangular) : CString(L"variable"));
    // Runs last and uses name 4 again, the slot of the corner mullion's side word. A partner of
    // type 530 with a rotation of 90 gives "ConnPrType530" and "ConnPrRot90".
    if (lConnectedType == 530) {
        SetName4(CEavException::FormatText(L"ConnPrType%ld", lConnectedType));
        SetName5(CEavException::FormatText(L"ConnPrRot%ld", static_cast<long>(connected.GetProfileRotation())));
    }
}

// Meant to be called only after a refusal, since it finds the reason by exclusion: a later message
// holds only because the earlier branches did not match. A partner of type 449 on Korsa 50 Plus,
// without alpha and not on level 2, passes four tests and is reported by the fifth.
void CTarmexTCleatDrillingTop::ReportNoDrill(double dAlpha, long lConnectedType)
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    const CPbzConnection& connection = *GetWorking()->GetConnection();
    const CPbzProfile* pConnected = connection.GetConnectedProfile();
    const long lSystem = GetSystemID();
    const long lJoint = connection.GetID();
    // In the order SetNamesKorsa decides: the joint's alpha first, then the system.
    if (CTarmexTCleatFamily::IsPositiveAlpha(dAlpha) && !m_bConnectedDrainageL2) {
        ReportCondition(L"at a joint turned by a positive alpha it drills from the top only on Korsa 50 Plus and Korsa "
                        L"60 Plus; the system {0} is neither",
                        {lSystem});
    } else if (CTarmexTCleatFamily::HasAlpha(dAlpha) && !CTarmexTCleatFamily::IsPositiveAlpha(dAlpha) &&
               !m_bConnectedDrainageL2) {
        ReportCondition(L"at a joint turned by a negative alpha it drills from the top only where no profile of use case "
                        L"167 is linked; one is at the joint {0}",
                        {lJoint});
    } else if (m_bConnectedDrainageL2 && (CTarmexTCleatFamily::HasAlpha(dAlpha) || CPbzTools::IsKorsa50Plus(lSystem) ||
                                          CPbzTools::IsKorsa50PlusS(lSystem))) {
        ReportCondition(L"it drills from the top no joint with a profile of drainage level 2; the profile {p} it meets at "
                        L"the joint {0} is one",
                        {lJoint}, 0.0, pConnected);
    } else if (m_bConnectedDrainageL2 && piece.GetProfileType() == 6) {
        ReportCondition(L"it drills from the top no bar of profile type 6 meeting a profile of drainage level 2; the "
                        L"profile {p} it meets at the joint {0} is one",
                        {lJoint}, 0.0, pConnected);
    } else if (CPbzTools::IsKorsa50Plus(lSystem)) {
        ReportCondition(L"on Korsa 50 Plus it drills from the top no joint with a profile of type 449, 450, 451, 531 or "
                        L"1154; the profile {p} it meets at the joint {0} is of type {1}",
                        {lJoint, lConnectedType}, 0.0, pConnected);
    } else if (!CPbzTools::IsKorsa50PlusS(lSystem)) {
        ReportCondition(L"it drills from the top no joint with a profile of type 449, 450 or 451; the profile {p} it "
                        L"meets at the joint {0} is of type {1}",
                        {lJoint, lConnectedType}, 0.0, pConnected);
    }
    // Korsa 50 Plus S without a level-2 profile is stopped by the bar's depth, told where it was weighed.
}

void CTarmexTCleatDrillingTop::ChangeReferencePointKorsa(CTarmexFacade& facade, const CPbzWorkPiece& piece, long lSystem,
                                                         bool bOnBottom, CTVector<CTarmexMacro>& vctMacros)
{
    // Outside Korsa Plus the macros go straight to the mirroring. On Korsa Plus an ordinary bar is
    // marked and then mirrored, a corner mullion of type 84 is marked but not mirrored on the
    // bottom, and elsewhere mirrored but not marked.
    if (CPbzTools::IsKorsaPlus(lSystem)) {
        const bool bSided = UseCase(piece) == s_lCornerMullionUseCase && piece.GetProfileType() == s_lSidedProfileType;
        if (!bSided || bOnBottom)
            CTarmexTCleatFamily::MarkUnchanged(vctMacros);
        if (bSided && bOnBottom)
            return;
    }
    CTarmexTCleatFamily::MirrorAtSide4(facade, vctMacros);
}

void CTarmexTCleatDrillingTop::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    const long lSystem = GetSystemID();
    if (lSystem == 232 && UseCase(piece) == 398 && piece.GetProfileType() == 763) {
        // Marks this one profile of system 232 directly, because the shared path marks only after
        // its Korsa Plus test.
        CTarmexTCleatFamily::MarkUnchanged(vctMacros);
        CTarmexTCleatFamily::MirrorAtSide4(*this, vctMacros);
        return;
    }
    ChangeReferencePointKorsa(*this, piece, lSystem, GetWorking()->GetConnection()->GetProfileSide() == PBZ::eSideBottom, vctMacros);
}
