/*
 * Builds the measures and the rule key for the seat of a spring-loaded T-cleat at a facade joint.
 * SetFormulaMeasure gathers the depths, the T-cleat's type and measures, the connection type and
 * what the articles tell about bar and connected profile. SetNamesAndDatas chooses the key from
 * these members by system family first and connection type second, and reports the condition where
 * none fits. FilterEntries then sifts the rule rows by the stored T-cleat type, and
 * ChangeReferencePoint fits the macros to the joint's side. All of them rely on SetFormulaMeasure
 * having run before.
 */
#include "workings/facade/TarmexSpringLoadedFacade.h"

#include "eav/EavException.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "workings/facade/TarmexTCleatFamily.h"
#include "workings/facade/TarmexWorkingMembers.h"

namespace {

// Use case and profile type together mark the sided corner mullion, which gets a side word in its
// key and in return keeps its macros unmirrored on the bottom side.
constexpr long s_lCornerMullionUseCase = 44;
constexpr long s_lSidedProfileType = 84;

} // namespace

CTarmexSpringLoadedFacade::CTarmexSpringLoadedFacade(CPbzWorkPiece* pPiece, CPbzWorking* pWorking)
{
    Init();
    m_pWorkPiece = pPiece;
    m_pWorking = pWorking;
}

void CTarmexSpringLoadedFacade::Init()
{
    m_dProfileDepth = m_dConnectedDepth = m_dConnectedWidth = 0.0;
    // With -1 neither of the types tested below, 111 and 114, matches before the joint has been
    // read.
    m_lTCleatType = -1;
    m_dTCleatMass1 = m_dTCleatMass2 = m_dDistance = 0.0;
    m_bRectangular = m_bConnectedTransom = m_bMullion = m_bConnectedEndTransom = m_bSplitMullion = false;
}

void CTarmexSpringLoadedFacade::SetFormulaMeasure(CEavCalcFormula& formula)
{
    CPbzWorkPiece* pPiece = GetWorkPiece();
    CPbzWorking* pWorking = GetWorking();
    const CPbzConnection& connection = *pWorking->GetConnection();
    const CPbzProfile& connected = *connection.GetConnectedProfile();
    m_lConnectionType = static_cast<long>(connection.GetConnectionType());
    // Read before the distance is worked out, because the type 111 decides below whether the
    // distance is shifted.
    m_lTCleatType = CTarmexTCleatFamily::GetTCleatType(pWorking, pPiece);
    m_dProfileDepth = pPiece->GetDepth();
    // Enters the width test below. For a bar 100 mm deep a connected depth of 105 gives 100 > 99.1
    // and the width is passed on; a depth of 106 gives 100 > 100.1, which fails, and the width is
    // 0.
    m_dConnectedDepth = connected.GetDepth();
    // The seat reaches into the connected profile only where that is at most about 6 mm deeper.
    m_dConnectedWidth = m_dProfileDepth > m_dConnectedDepth - 6.0 + 0.1 ? connected.GetWidth() : 0.0;
    m_dTCleatMass1 = CTarmexWorkingMembers::GetTCleatMass1(pWorking, pPiece);
    m_dTCleatMass2 = CTarmexWorkingMembers::GetTCleatMass2(pWorking, pPiece);
    m_dDistance = connection.GetPosition();
    m_bRectangular = CTarmexTCleatFamily::IsRectangular(connection.GetAngle());
    m_bSplitMullion = pPiece->GetProfileType() == 126 || pPiece->GetProfileType() == 127;
    m_bConnectedTransom = CPbzTools::IsKorsa50sTransom(connected.GetArticle());
    m_bMullion = CPbzTools::IsKorsa50sMullion(pPiece->GetArticle());
    m_bConnectedEndTransom = CPbzTools::IsKorsa50sEndTransom(connected.GetArticle());
    // The shifted distance replaces the joint's position in the member, so SetNamesAndDatas later
    // tests the shifted value when it asks whether the joint lies on the bar.
    if (m_lTCleatType != 111)
        m_dDistance = CTarmexTCleatFamily::ShiftForEndTransom(m_dDistance, pPiece->GetLength(), connected.GetArticle());

    CEavAttrList measures;
    measures.AddDouble(L"WidthConnProfile", m_dConnectedWidth);
    measures.AddDouble(L"Distance", m_dDistance);
    measures.AddDouble(L"TCleatMass1", m_dTCleatMass1);
    measures.AddDouble(L"TCleatMass2", m_dTCleatMass2);
    formula.SetMeasureList(measures);
}

void CTarmexSpringLoadedFacade::SetNames()
{
    SetName1(s_strKeyWord);
    SetName2(GetNamesAndDatasAllTCleat());
}

void CTarmexSpringLoadedFacade::SetNamesAndDatas()
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    const CPbzConnection& connection = *GetWorking()->GetConnection();
    if (!IsJointOnBar(m_dDistance, true))
        return;
    const long lSystem = GetSystemID();
    // Cleared once a Korsa Plus branch has taken the joint, so that the Nerva test further down is
    // skipped for it.
    bool bOtherSystems = true;
    if (CPbzTools::IsKorsaPlus(lSystem) && !CPbzTools::IsKorsa50PlusS(lSystem)) {
        if (m_lConnectionType == 1) {
            bOtherSystems = false;
            if (piece.GetProfileType() == 6 && connection.GetConnectedProfile()->GetProfileType() != 951) {
                SetName1(s_strKeyWord);
                // The second name holds the depth comparison here, so the T-cleat word moves to
                // the third. With a bar 100 mm deep, a connected depth of 104 gives "ConPr<Pr+5";
                // 105 already gives the negated word, as 105 > 105 fails.
                SetName2(m_dProfileDepth + 5.0 > m_dConnectedDepth ? L"ConPr<Pr+5" : L"!ConPr<Pr+5");
                SetName3(GetNamesAndDatasAllTCleat());
            } else {
                ReportCondition(L"at a joint of type 1 it works only on a bar of profile type 6 meeting a profile of "
                                L"another type than 951; the bar's profile type is {0}, that of the profile {p} it meets "
                                L"at the joint {1} is {2}",
                                {piece.GetProfileType(), connection.GetID(), connection.GetConnectedProfile()->GetProfileType()},
                                0.0, connection.GetConnectedProfile());
            }
        } else if (IsTJoint() && static_cast<long>(piece.GetUseCase()) == s_lCornerMullionUseCase) {
            // Stands before the general T joint branch, so a corner mullion gets its key without
            // the T-cleat's measure 1 being tested.
            bOtherSystems = false;
            SetNames();
            if (piece.GetProfileType() == s_lSidedProfileType) {
                SetName5(CEavException::FormatText(L"PrType%ld", s_lSidedProfileType));
                const CString strSide = CTarmexTCleatFamily::GetSideWord(connection, m_bRectangular, false, false);
                // An empty side word leaves the sixth name unset.
                if (!strSide.IsEmpty())
                    SetName6(strSide);
            } else if (!CTarmexTCleatFamily::HasAlpha(CTarmexTCleatFamily::GetPartnerAlpha(connection))) {
                SetName6(L"alpha==0");
            }
        } else if (IsTJoint()) {
            bOtherSystems = false;
            // Above a measure of 0 there are three ways to the key. Type 114 is enough alone; type
            // 111 does where a bar other than a mullion meets an end transom; else the bar must
            // not be split and must be a mullion or meet no transom. So a bar of type 126 passes
            // with the T-cleat type 114 but is reported with 112.
            if (m_dTCleatMass1 <= 0.0)
                ReportCondition(L"at a T joint it works only where the T-cleat's measure 1 is above 0; it is {v} mm",
                                {}, m_dTCleatMass1);
            else if ((!m_bMullion && m_bConnectedEndTransom && m_lTCleatType == 111) || m_lTCleatType == 114 ||
                     ((m_bMullion || !m_bConnectedTransom) && !m_bSplitMullion))
                SetNames();
            else
                ReportCondition(L"at a T joint it works on a Korsa 50 S mullion or a bar meeting no Korsa 50 S transom "
                                L"(neither a split mullion, profile type 126 or 127), with the T-cleat type 114, or with "
                                L"111 on a bar other than a mullion meeting an end transom; the bar's profile type is {0}, "
                                L"the joint's T-cleat type {1} and it meets the profile {p}",
                                {piece.GetProfileType(), m_lTCleatType}, 0.0, connection.GetConnectedProfile());
        } else {
            ReportCondition(L"on Korsa Plus it works at a joint of type 1 or a T joint (type 3 or 6); the joint {0} is of "
                            L"type {1}",
                            {connection.GetID(), m_lConnectionType});
        }
    }
    if (bOtherSystems && CPbzTools::IsNerva60V(lSystem)) {
        // Here a T joint depends on measure 2, not on measure 1 as on Korsa Plus, and a joint of
        // type 1 needs no measure at all.
        if (m_lConnectionType == 1 || (IsTJoint() && m_dTCleatMass2 > 0.0))
            SetNames();
        else if (IsTJoint())
            ReportCondition(L"at a T joint it works only where the T-cleat's measure 2 is above 0; it is {v} mm", {},
                            m_dTCleatMass2);
        else
            ReportCondition(L"on Nerva 60 V it works at a joint of type 1 or a T joint (type 3 or 6); the joint {0} is "
                            L"of type {1}",
                            {connection.GetID(), m_lConnectionType});
    } else if (!CPbzTools::IsKorsaPlus(lSystem) || CPbzTools::IsKorsa50PlusS(lSystem)) {
        // The system is tested again in this branch because Korsa Plus joints come here too. They
        // were named or reported above and must not be reported a second time as a wrong system.
        ReportSystemFamily(lSystem, L"KorsaPlus (other than Korsa50PlusS) or Nerva60V");
    }
    // Applies to whichever branch ran, also after a reported condition.
    if (m_bRectangular)
        SetName4(s_strRectangular);
}

bool CTarmexSpringLoadedFacade::FilterEntries()
{
    // Passes the type stored by SetFormulaMeasure, so the rows are compared with the same T-cleat
    // that shaped the key.
    return CTarmexTCleatFamily::FilterTCleatType(*this, m_lTCleatType);
}

bool CTarmexSpringLoadedFacade::HasStringTCleat(CString strData) const
{
    return CTarmexTCleatFamily::HasStringTCleat(strData, m_lTCleatType);
}

void CTarmexSpringLoadedFacade::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    const long lSystem = GetSystemID();
    if (CPbzTools::IsKorsa50PlusS(lSystem)) {
        // Marks the macros and goes on to the adjustment at the end, unlike the next branch.
        CTarmexTCleatFamily::MarkUnchanged(vctMacros);
    } else if (CPbzTools::IsKorsaPlus(lSystem) && IsTJoint() && static_cast<long>(piece.GetUseCase()) == s_lCornerMullionUseCase &&
               piece.GetProfileType() == s_lSidedProfileType &&
               GetWorking()->GetConnection()->GetProfileSide() == PBZ::eSideBottom) {
        // The return matters as much as the mark: without it the macros of the sided corner
        // mullion would still be adjusted below, although the side is already part of its key.
        CTarmexTCleatFamily::MarkUnchanged(vctMacros);
        return;
    }
    AdjustReferencePoint(vctMacros, true, true, L"A", L"R");
}
