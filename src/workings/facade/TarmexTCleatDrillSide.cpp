/*
 * Works out where and how a T-cleat is drilled from the side at a facade joint, and under which
 * rule key. SetFormulaMeasure reads the T-cleat's measures, corrects them by system and profile
 * type, moves the distance along the bar in several steps and passes the results to the formula.
 * SetNamesAndDatas hands the naming to a branch or helper for the bar's system, which reads the
 * stored type, alpha and flags. FilterEntries and AreMacroMassesOK then sift rows and macros, two
 * report methods explain an empty result, and ChangeReferencePoint marks or mirrors the macros.
 * SetFormulaMeasure must come first, as the later steps use its members.
 */
#include "workings/facade/TarmexTCleatDrillSide.h"

#include "eav/EavException.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "working/TarmexFacadeTool.h"
#include "workings/facade/TarmexTCleatFamily.h"
#include "workings/facade/TarmexWorkingMembers.h"

#include <cmath>
#include <numbers>

namespace {

// The system group whose bars take the first T-cleat measure of type number 802518 only, 5 mm more on
// a profile deeper than 85 mm.
constexpr long s_lFireGroup = 144;
// This number counts only together with the system group above; on any other group it is treated
// like every other T-cleat.
constexpr long s_lFireGroupTypeNr = 802518;
constexpr double s_dFireGroupDepth = 85.0;
// The T-cleat type number that the Korsa systems do not drill from the side (it has its own rows).
constexpr long s_lTypeNrWithOwnRows = 802517;
// Besides choosing names, this use case decides in ChangeReferencePoint whether macros are marked,
// mirrored or both.
constexpr long s_lCornerMullionUseCase = 44;
// The use case of a connected profile that keeps a negative-alpha joint from being drilled.
constexpr long s_lBlockingLinkUseCase = 167;

long UseCase(const CPbzProfile& profile)
{
    return static_cast<long>(profile.GetUseCase());
}

} // namespace

CTarmexTCleatDrillSide::CTarmexTCleatDrillSide()
{
    Init();
}

CTarmexTCleatDrillSide::CTarmexTCleatDrillSide(CPbzWorkPiece* pPiece, CPbzWorking* pWorking)
{
    Init();
    m_pWorkPiece = pPiece;
    m_pWorking = pWorking;
}

void CTarmexTCleatDrillSide::Init()
{
    m_dProfileDepth = 0.0;
    // Stays at -1 for the type number of the fire group, where SetFormulaMeasure does not read the
    // type.
    m_lTCleatType = -1;
    // These zeros are more than a reset: the fire group branch writes measure 1 only, so the rules
    // then get 0 for measures 2 and 3.
    m_dTCleatMass1 = m_dTCleatMass2 = m_dTCleatMass3 = 0.0;
    m_dDistance = 0.0;
    m_bRectangular = m_bRising = false;
    // Keeps this 0 at a right angle and on systems for which SetFormulaMeasure knows no factor.
    m_dDistanceDiff = 0.0;
    m_bAlpha = m_bPositiveAlpha = false;
    m_dAlpha = 0.0;
    m_bCornerMullion = false;
    m_bConnectedEndTransom = false;
}

void CTarmexTCleatDrillSide::SetFormulaMeasure(CEavCalcFormula& formula)
{
    CPbzWorkPiece* pPiece = GetWorkPiece();
    CPbzWorking* pWorking = GetWorking();
    const CPbzConnection& connection = *pWorking->GetConnection();
    const CPbzProfile& connected = *connection.GetConnectedProfile();
    const long lSystem = GetSystemID();
    double dOffset = 0.0;

    // Needed early: both the fire group's allowance and the capping of measures 2 and 3 below
    // compare with this depth.
    m_dProfileDepth = pPiece->GetDepth();
    // Read before the type, because the number decides which of the two branches below fills the
    // measures.
    m_lTCleatTypeNr = CTarmexTCleatFamily::GetTCleatTypeNr(pWorking, pPiece);
    m_dAlpha = CTarmexTCleatFamily::GetPartnerAlpha(connection);
    m_bAlpha = CTarmexTCleatFamily::HasAlpha(m_dAlpha);
    m_bPositiveAlpha = CTarmexTCleatFamily::IsPositiveAlpha(m_dAlpha);

    if (CPbzTools::GetSystemGroup(pPiece->GetBaseSystemID()) == s_lFireGroup && m_lTCleatTypeNr == s_lFireGroupTypeNr) {
        m_dTCleatMass1 = CTarmexWorkingMembers::GetTCleatMass1(pWorking, pPiece);
        // The comparison is strict: at exactly 85 mm nothing is added, while at 90 mm a measure of
        // 40 becomes 45.
        if (m_dProfileDepth > s_dFireGroupDepth)
            m_dTCleatMass1 += 5.0;
    } else {
        m_lTCleatType = CTarmexTCleatFamily::GetTCleatType(pWorking, pPiece);
        m_dTCleatMass1 = CTarmexTCleatFamily::AddFirstMassAllowance(CTarmexWorkingMembers::GetTCleatMass1(pWorking, pPiece),
                                                                     lSystem, UseCase(*pPiece));
        m_dTCleatMass2 = CTarmexTCleatFamily::CapAtDepth(CTarmexWorkingMembers::GetTCleatMass2(pWorking, pPiece), m_dProfileDepth);
        m_dTCleatMass3 = CTarmexTCleatFamily::CapAtDepth(CTarmexWorkingMembers::GetTCleatMass3(pWorking, pPiece), m_dProfileDepth);
        // The offset reaches the rules on Tolvo 50 alone. A bar of type 1056 gets 18.3 at a depth
        // of 140 and 17.6 from 150 on, type 915 gets 10.7 at any depth, and other types keep 0.
        if (CPbzTools::IsTolvo50(lSystem)) {
            // The T-cleat sits off the profile's axis by the wall of the Tolvo profile types.
            if (pPiece->GetProfileType() == 1056)
                dOffset = m_dProfileDepth < 150.0 ? 18.3 : 17.6;
            else if (pPiece->GetProfileType() == 915)
                dOffset = 10.7;
        } else if (lSystem == 232 && UseCase(*pPiece) == 398) {
            // Fixed values replace the measures just read. The second one exists only for a
            // connected depth of exactly 124; with any other depth it is 0, which also turns the
            // measure "N2" to 0.
            m_dTCleatMass1 = 71.4;
            m_dTCleatMass2 = connected.GetDepth() == 124.0 ? 161.4 : 0.0;
        }
    }

    const double dAngle = connection.GetAngle();
    m_dDistance = connection.GetPosition();
    m_bRectangular = CTarmexTCleatFamily::IsRectangular(dAngle);
    m_bRising = CTarmexTCleatFamily::IsRising(dAngle);

    m_bConnectedEndTransom = CPbzTools::IsKorsa50sEndTransom(connected.GetArticle());
    // The first of several shifts that build on each other in this member. The shifted result is
    // what the rules see and what SetNamesAndDatas tests against the bar.
    m_dDistance = CTarmexTCleatFamily::ShiftForEndTransom(m_dDistance, pPiece->GetLength(), connected.GetArticle());

    // A turned connected profile puts its T-cleat on the other side of its axis.
    const long lConnectedType = connected.GetProfileType();
    const PBZ::EPrRotation eRotation = connected.GetProfileRotation();
    // The sign of the shift depends on type and turn. From a distance of 1000 a connected profile
    // of type 530 gives 1014 at rotation 0 and 986 at rotation 5; type 531 gives the same two
    // values the other way round. In any other rotation the distance stays.
    const double dTurnShift = lConnectedType == 1154 ? 24.0 : lConnectedType == 530 ? 14.0 : lConnectedType == 531 ? -14.0 : 0.0;
    if (eRotation == PBZ::eRot0)
        m_dDistance += dTurnShift;
    else if (eRotation == PBZ::eRot5)
        m_dDistance -= dTurnShift;

    // Does not add up with the turn shift above, since that is 0 for the type 984.
    if (lSystem == 9 && lConnectedType == 984) {
        if (CPbzTools::IsDrava85MotorTop(connected.GetArticle()))
            m_dDistance += 28.7;
        else if (CPbzTools::IsDrava85MotorBottom(connected.GetArticle()))
            m_dDistance -= 28.7;
    }

    // The tangent of the complement is the cotangent of the joint angle, so the difference changes
    // sign at the right angle. On Korsa 50 Plus an angle of 60 degrees gives 0.577 * 45 = 25.98
    // and 120 degrees gives -25.98; on Korsa 60 Plus 60 degrees gives 31.47.
    if (!m_bRectangular) {
        const double dCot = std::tan(std::numbers::pi / 2.0 - dAngle);
        if (CPbzTools::IsTolvo50(lSystem) || CPbzTools::IsKorsa50Plus(lSystem))
            m_dDistanceDiff = dCot * 45.0;
        else if (CPbzTools::IsKorsa60Plus(lSystem))
            m_dDistanceDiff = dCot * 54.5;
    }

    // Either sign is enough. The flag can therefore be set by the profile type on a bar of another
    // use case, which is why SetNamesOther asks for the use case again.
    if (UseCase(*pPiece) == s_lCornerMullionUseCase || CPbzTools::IsFacadeCornerMullion(pPiece->GetProfileType()))
        m_bCornerMullion = true;

    double dNotchShift = 0.0;
    double dNotchDepth = 0.0;
    // Both conditions are needed: a negative alpha leaves the shift at 0 even where an angled
    // notch depth exists. The depth comes from the same function that gives CTarmexPolygonNotch
    // its "NotchDepth".
    if (GetAngledNotchDepth(pPiece, pWorking, dNotchDepth) && m_bPositiveAlpha)
        dNotchShift = dNotchDepth;

    CEavAttrList measures;
    // The two measures exist on Tolvo 50 alone, so a rule formula for another system cannot count
    // on these names.
    if (CPbzTools::IsTolvo50(lSystem)) {
        measures.AddDouble(L"Alpha", m_dAlpha);
        measures.AddDouble(L"TCleatOffset", dOffset);
    }
    measures.AddDouble(L"Distance", m_dDistance);
    measures.AddDouble(L"DistanceDiff", m_dDistanceDiff);
    measures.AddDouble(L"TCleatMass1", m_dTCleatMass1);
    measures.AddDouble(L"TCleatMass2", m_dTCleatMass2);
    measures.AddDouble(L"TCleatMass3", m_dTCleatMass3);
    measures.AddDouble(L"NotchShift", dNotchShift);
    // A switch, not a length: 1 where the T-cleat has a second measure, 0 where it has none. A
    // second measure of 161.4 gives 1.
    measures.AddDouble(L"N2", m_dTCleatMass2 == 0.0 ? 0.0 : 1.0);
    formula.SetMeasureList(measures);
}

// Type and number are compared to see whether the T-cleat has a number of its own. Where they are
// equal the general word is enough; a type 115 with the number 802000 gives "TVTypeNr802000".
CString CTarmexTCleatDrillSide::GetTypeName() const
{
    if (m_lTCleatType != m_lTCleatTypeNr)
        return CEavException::FormatText(L"TVTypeNr%ld", m_lTCleatTypeNr);
    return s_strTCleatType;
}

CString CTarmexTCleatDrillSide::GetSideWord() const
{
    return CTarmexTCleatFamily::GetSideWord(*GetWorking()->GetConnection(), m_bRectangular, m_bRising, true);
}

// Chooses the key by system; the first branch that matches wins, so the order of the tests is part
// of the rule. Most branches end in a return, and those that do must have set every name they need
// by then.
void CTarmexTCleatDrillSide::SetNamesAndDatas()
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    const CPbzProfile& connected = *GetWorking()->GetConnection()->GetConnectedProfile();
    if (!IsJointOnBar(m_dDistance, true))
        return;
    // Done before the systems are told apart, so the fourth name means the same in each of them. A
    // T-cleat of type 119 gets no such name even at a right angle.
    if (m_bRectangular && m_lTCleatType != 119)
        SetName4(s_strRectangular);

    const long lSystem = GetSystemID();
    const CString strPrType = CEavException::FormatText(L"PrType%ld", piece.GetProfileType());
    const CString strConnPrType = CEavException::FormatText(L"ConnPrType%ld", connected.GetProfileType());
    // Shared by the systems 51, 42 and 233, whose keys are built from both profile types.
    const auto setProfileTypeNames = [&] {
        SetName1(s_strKeyWord);
        SetName2(strPrType);
        SetName3(strConnPrType);
        SetName5(s_strTCleatType);
    };
    if (lSystem == 51 || lSystem == 42) {
        setProfileTypeNames();
        // The same combination is the sided bar of system 51 in ChangeReferencePoint. The two
        // places belong together: the side in the key is what lets the macros stay unmirrored at
        // the bottom.
        if (lSystem == 51 && UseCase(piece) == s_lCornerMullionUseCase && piece.GetProfileType() == 1304) {
            const CString strSide = GetSideWord();
            if (!strSide.IsEmpty())
                SetName6(strSide);
        }
        return;
    }
    if (lSystem == 9) {
        SetName1(s_strKeyWord);
        SetName2(s_strTCleatType);
        SetName5(strPrType);
    } else if (CPbzTools::GetSystemGroup(piece.GetBaseSystemID()) == s_lFireGroup) {
        SetName1(s_strKeyWord);
        SetName2(L"G30");
        if (m_lTCleatTypeNr == s_lFireGroupTypeNr)
            SetName3(L"TVTypeNr");
    } else if (CPbzTools::IsTolvo50(lSystem)) {
        SetNamesTolvo();
        return;
    } else if (lSystem == 233) {
        setProfileTypeNames();
        return;
    } else if (lSystem == 232) {
        // An article beginning with "0" uses rule rows under a key word of its own. An empty
        // article gives an empty first character and so takes the usual key word.
        SetName1(piece.GetArticle().Left(1) == L"0" ? CString(L"V8TCleatDrillSide") : CString(s_strKeyWord));
        SetName2(strConnPrType);
        SetName3(s_strTCleatType);
        return;
    } else if (lSystem == 176 || lSystem == 127 || lSystem == 129 || lSystem == 32 || CPbzTools::IsKorsa60Plus(lSystem)) {
        SetNamesKorsa();
        return;
    }
    SetNamesOther();
}

// Names the Nerva 60 V bars and the corner mullions of the Korsa_BF systems. The last two branches
// part the rest by reason: a system that does not belong here, or a Korsa_BF bar that is no corner
// mullion.
void CTarmexTCleatDrillSide::SetNamesOther()
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    const long lSystem = GetSystemID();
    if (CPbzTools::IsNerva60V(lSystem)) {
        SetName1(s_strKeyWord);
        SetName2(s_strTCleatType);
    } else if (CPbzTools::IsKorsa_BF_System(lSystem) && m_bCornerMullion) {
        // Any type but 111 ends here without a key word, after the message and the report.
        if (m_lTCleatType != 111) {
            CTarmexTCleatFamily::ShowFireRatingMessage(m_lTCleatType, false);
            ReportCondition(L"a corner mullion of the fire-rated system {0} takes only the T-cleat type 111; the joint's "
                            L"is {1}",
                            {lSystem, m_lTCleatType});
            return;
        }
        SetName1(s_strKeyWord);
        SetName2(L"CornerMullion");
        SetName3(s_strTCleatType);
        // The use case is tested once more because m_bCornerMullion may come from the profile type
        // alone.
        if (UseCase(piece) == s_lCornerMullionUseCase && piece.GetProfileType() == 478) {
            SetName5(CEavException::FormatText(L"PrType%ld", piece.GetProfileType()));
            const CString strSide = GetSideWord();
            if (!strSide.IsEmpty())
                SetName6(strSide);
        }
    } else if (!CPbzTools::IsKorsa_BF_System(lSystem)) {
        ReportSystemFamily(lSystem, L"Tolvo50, Korsa60Plus, Nerva60V or Korsa_BF");
    } else {
        ReportCondition(L"on the fire-rated system {0} it drills only corner mullions (use case 44); the bar is of use "
                        L"case {1} and profile type {2}",
                        {lSystem, UseCase(piece), piece.GetProfileType()});
    }
}

// A bar that is no corner mullion is done after two names. For corner mullions the sixth name
// holds either the side, for type 1055, or a class of alpha for the other types.
void CTarmexTCleatDrillSide::SetNamesTolvo()
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    const CPbzProfile& connected = *GetWorking()->GetConnection()->GetConnectedProfile();
    SetName1(s_strKeyWord);
    SetName2(GetTypeName());
    if (UseCase(piece) != s_lCornerMullionUseCase)
        return;
    SetName5(CEavException::FormatText(L"PrType%ld", piece.GetProfileType()));
    if (piece.GetProfileType() == 1055) {
        const CString strSide = GetSideWord();
        if (!strSide.IsEmpty())
            SetName6(strSide);
        // Leaves before the alpha classes, which would otherwise overwrite the side word in the
        // sixth name.
        return;
    }
    if (m_lTCleatType == 483 && connected.GetDepth() <= 150.0)
        SetName3(L"Wall18");
    // The alpha is held in radians, the limits are in degrees. So 25 degrees gives "alpha<=25" and
    // 30 gives "alpha>25", while 50 degrees or a negative alpha matches no class and leaves the
    // sixth name unset.
    const double dDegrees = ToDegrees(m_dAlpha);
    if (!m_bAlpha)
        SetName6(L"alpha==0");
    else if (m_bPositiveAlpha && dDegrees <= 25.0)
        SetName6(L"alpha<=25");
    else if (m_bPositiveAlpha && dDegrees <= 45.0)
        SetName6(L"alpha>25");
}

void CTarmexTCleatDrillSide::SetNamesKorsa()
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    const CPbzConnection& connection = *GetWorking()->GetConnection();
    const CPbzProfile& connected = *connection.GetConnectedProfile();
    // Sorts out the T-cleat types that are not drilled from the side before any name is set.
    // Leaving the switch by break means the type is accepted.
    switch (m_lTCleatType) {
    case 115:
    case 116:
    case 117:
        // The value is asked for once and kept for the last message. The three reports tell apart
        // a bar without a techId, a techId without a value of kind 7, and a value other than 1.
        if (const long lKind7 = GetTechStammValueKind7(GetWorkPiece()); lKind7 != 1) {
            // The technical value, not the system, decides: a bar without its "techId" has none.
            if (piece.GetTechID() == 0)
                ReportCondition(L"the T-cleat type {0} is drilled from the side only where the bar's technical value "
                                L"of kind 7 is 1; the bar names no technical value (its \"techId\")",
                                {m_lTCleatType});
            else if (!HasTechStammValue(piece, 7))
                ReportCondition(L"the T-cleat type {0} is drilled from the side only where the bar's technical value "
                                L"of kind 7 is 1; the host data's techMasterValues have no value of kind 7 for the "
                                L"bar's techId {1}",
                                {m_lTCleatType, piece.GetTechID()});
            else
                ReportCondition(L"the T-cleat type {0} is drilled from the side only where the bar's technical value "
                                L"of kind 7 is 1; the bar's techId {1} gives {2}",
                                {m_lTCleatType, piece.GetTechID(), lKind7});
            return;
        }
        break;
    case 111:
    case 122:
    case 123:
        ReportCondition(L"the T-cleat type {0} (111, 122 or 123) is not drilled from the side on the system {1}",
                        {m_lTCleatType, GetSystemID()});
        return;
    default:
        // Tested in the default branch, so the number has no effect on the types 115 to 117, which
        // are judged by the technical value alone.
        if (m_lTCleatTypeNr == s_lTypeNrWithOwnRows) {
            ReportCondition(L"the T-cleat type number {0} has rows of its own and is not drilled from the side on the "
                            L"system {1}",
                            {m_lTCleatTypeNr, GetSystemID()});
            return;
        }
        break;
    }
    // Negative alpha and linked profile must come together to withhold the key word; a positive
    // alpha beside the same linked profile is drilled.
    const bool bNegativeAlpha = m_bAlpha && m_dAlpha < 0.0;
    if (!(bNegativeAlpha && HasLinkedUseCase(connection, s_lBlockingLinkUseCase)))
        SetName1(s_strKeyWord);
    else
        ReportCondition(L"the joint {0} turns by a negative alpha ({v} rad) beside a linked profile of use case 167, "
                        L"which keeps its T-cleat from being drilled from the side",
                        {connection.GetID()}, m_dAlpha);
    // The names from here on are set even where the key word was withheld above.
    SetName2(GetTypeName());
    const long lConnectedType = connected.GetProfileType();
    // These are the three connected types for which SetFormulaMeasure shifts the distance by their
    // turn, so they also get rows of their own.
    if (lConnectedType == 1154 || lConnectedType == 530 || lConnectedType == 531)
        SetName3(CEavException::FormatText(L"ConnPrType%ld", lConnectedType));
    if (UseCase(piece) != s_lCornerMullionUseCase)
        return;
    // The sided corner mullion of these systems, matching the type 84 that ChangeReferencePoint
    // treats apart.
    if (piece.GetProfileType() == 84) {
        SetName5(CEavException::FormatText(L"PrType%ld", piece.GetProfileType()));
        const CString strSide = GetSideWord();
        if (!strSide.IsEmpty())
            SetName6(strSide);
    } else if (!m_bAlpha) {
        SetName6(L"alpha==0");
    }
}

bool CTarmexTCleatDrillSide::FilterEntries()
{
    // For the fire group's type number the stored type is still -1 here, as SetFormulaMeasure
    // leaves it unread.
    return CTarmexTCleatFamily::FilterTCleatType(*this, m_lTCleatType, {2, 3, 1, 4, 5, 6});
}

// Gives the number of rows read along with the type, which shows that the key itself was found and
// the T-cleat type was what turned the rows down.
void CTarmexTCleatDrillSide::ReportNoRowTaken(long lRead)
{
    ReportCondition(L"its key found {0} rule row(s), none naming the joint's T-cleat type {1} in its TCleatType data",
                    {lRead, m_lTCleatType});
}

// Names the T-cleat's measure 2 beside the count, since AreMacroMassesOK judges the macros by
// their second measure.
void CTarmexTCleatDrillSide::ReportNoMacroTaken(long lDropped)
{
    ReportCondition(L"the second measure of its {0} rule row(s) came out 0 or below at the joint {1}; the T-cleat "
                    L"measure 2 is {v} mm",
                    {lDropped, GetWorking()->GetConnection()->GetID()}, m_dTCleatMass2);
}

bool CTarmexTCleatDrillSide::HasStringTCleat(const CString& strData) const
{
    return CTarmexTCleatFamily::HasStringTCleat(strData, m_lTCleatType);
}

// Macro and text play no part in the decision, which is why both parameters are unnamed; the
// measures alone count.
bool CTarmexTCleatDrillSide::AreMacroMassesOK(const CTarmexMacro&, const CString&, const std::map<long, long>& mapMasses)
{
    return CTarmexTCleatFamily::IsSecondMassPositive(mapMasses);
}

// First settles on one of three actions from system, use case, profile type and side, and carries
// it out at the end. New systems therefore need a branch in the choice and no change to the last
// two steps.
void CTarmexTCleatDrillSide::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    const long lSystem = GetSystemID();
    const long lUseCase = UseCase(piece);
    const long lProfileType = piece.GetProfileType();
    const bool bOnBottom = GetWorking()->GetConnection()->GetProfileSide() == PBZ::eSideBottom;
    enum class EAction { Mirror, MarkAndStop, MarkAndMirror };
    // The sided bar of a system keeps its macros on the bottom side as they are and mirrors them
    // elsewhere; the system's other corner mullions are marked and mirrored.
    auto sided = [&](long lSidedType, EAction eOtherCornerMullion, EAction eOther) {
        // The sided bar is recognised by use case and type together. In system 51 a corner mullion
        // of type 1304 stops after marking on the bottom side and is mirrored elsewhere, one of
        // another type is marked and mirrored, and a bar of another use case is mirrored only.
        if (lUseCase == s_lCornerMullionUseCase && lProfileType == lSidedType)
            return bOnBottom ? EAction::MarkAndStop : EAction::Mirror;
        return lUseCase == s_lCornerMullionUseCase ? eOtherCornerMullion : eOther;
    };
    // The action for systems that no branch below names.
    EAction eAction = EAction::Mirror;
    // The order counts: a Korsa_BF bar that is not the corner mullion of type 478 falls through to
    // the Korsa Plus test. There both further arguments are the same, so apart from the sided type
    // 84 every Korsa Plus bar is marked and mirrored.
    if (lSystem == 51)
        eAction = sided(1304, EAction::MarkAndMirror, EAction::Mirror);
    else if (CPbzTools::IsTolvo50(lSystem))
        eAction = sided(1055, EAction::MarkAndMirror, EAction::Mirror);
    else if (lSystem == 232 && lUseCase == 398 && lProfileType == 763)
        eAction = EAction::MarkAndMirror;
    else if (CPbzTools::IsKorsa_BF_System(lSystem) && lUseCase == s_lCornerMullionUseCase && lProfileType == 478)
        eAction = bOnBottom ? EAction::MarkAndStop : EAction::Mirror;
    else if (CPbzTools::IsKorsaPlus(lSystem))
        eAction = sided(84, EAction::MarkAndMirror, EAction::MarkAndMirror);

    // Two tests cover the three actions: Mirror skips the marking, MarkAndStop skips the
    // mirroring, and MarkAndMirror passes both, marking first.
    if (eAction != EAction::Mirror)
        CTarmexTCleatFamily::MarkUnchanged(vctMacros);
    if (eAction != EAction::MarkAndStop)
        CTarmexTCleatFamily::MirrorAtSide4(*this, vctMacros);
}
