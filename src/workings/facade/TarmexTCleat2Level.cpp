/*
 * Prepares the two-level T-cleat drilling at a joint where the bar drains at a higher level than
 * the profile it meets. SetFormulaMeasure reads both drainage levels, the angle and the slope
 * values into members and passes the measures on. SetNamesAndDatas compares the levels and picks
 * the names by system, profile type and connected transom, or reports what stands against the
 * drilling. It depends on SetFormulaMeasure having run. The macros are placed by the routine of
 * the top drilling, so the two workings share that behaviour.
 */
#include "workings/facade/TarmexTCleat2Level.h"

#include "eav/EavException.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "workings/facade/TarmexTCleatDrillingTop.h"
#include "workings/facade/TarmexTCleatFamily.h"

namespace {

constexpr long s_lCornerMullionUseCase = 44;
constexpr long s_lSidedProfileType = 84;

} // namespace

CTarmexTCleat2Level::CTarmexTCleat2Level(CPbzWorkPiece* pPiece, CPbzWorking* pWorking)
{
    Init();
    m_pWorkPiece = pPiece;
    m_pWorking = pWorking;
}

void CTarmexTCleat2Level::Init()
{
    m_dDistance = 0.0;
    m_bConnectedDrainageL2 = false;
    // Equal levels count as not higher, so with these zeros no branch that compares levels can
    // give the key word.
    m_lConnectedDrainageLevel = m_lDrainageLevel = 0;
    m_bConnectedTransom = m_bRectangular = m_bRising = false;
    m_dM2Angle = m_dDistanceV = 0.0;
}

void CTarmexTCleat2Level::SetFormulaMeasure(CEavCalcFormula& formula)
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    const CPbzConnection& connection = *GetWorking()->GetConnection();
    const CString& strConnected = connection.GetConnectedProfile()->GetArticle();
    const double dAngle = connection.GetAngle();
    m_dDistance = connection.GetPosition();
    m_bConnectedDrainageL2 = CPbzTools::IsDrainageL2(strConnected);
    m_lConnectedDrainageLevel = CPbzTools::GetDrainageLevel(strConnected);
    m_lDrainageLevel = CPbzTools::GetDrainageLevel(piece.GetArticle());
    m_bRectangular = CTarmexTCleatFamily::IsRectangular(dAngle);
    m_bRising = CTarmexTCleatFamily::IsRising(dAngle);
    m_bConnectedTransom = CPbzTools::IsKorsa50sTransom(strConnected);
    // Fills the last two arguments, the vertical distance and the angle, from system and joint
    // angle. It has to come before the measures are listed, which read both members.
    CTarmexTCleatDrillingTop::GetSlope(GetSystemID(), dAngle, m_dDistanceV, m_dM2Angle);

    CEavAttrList measures;
    measures.AddDouble(L"Distance", m_dDistance);
    measures.AddDouble(L"DistanceV", m_dDistanceV);
    measures.AddDouble(L"M2Angle", m_dM2Angle);
    measures.AddDouble(L"Length", piece.GetLength());
    formula.SetMeasureList(measures);
}

void CTarmexTCleat2Level::SetNamesAndDatas()
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    const CPbzConnection& connection = *GetWorking()->GetConnection();
    const long lSystem = GetSystemID();
    // Strictly higher: a bar of level 3 on a profile of level 2 qualifies, level 2 on level 2 does
    // not.
    const bool bHigher = m_lDrainageLevel > m_lConnectedDrainageLevel;
    // Set ahead of all checks, so the third name is there even where the joint is then refused.
    SetName3(m_bRectangular ? CString(s_strRectangular) : CString(m_bRising ? L"VariableUp" : L"VariableDown"));

    if (!CPbzTools::IsKorsaPlus(lSystem) || connection.GetConnectedProfile()->GetProfileType() == 6) {
        // The Korsa_BF systems get the key word here without any comparison of drainage levels;
        // the other bars reaching this block are reported. Either way the block returns, so
        // everything below deals with Korsa Plus and a connected profile of another type than 6.
        if (CPbzTools::IsKorsa_BF_System(lSystem))
            SetName1(s_strKeyWord);
        else if (!CPbzTools::IsKorsaPlus(lSystem))
            ReportSystemFamily(lSystem, L"KorsaPlus or Korsa_BF");
        else
            ReportCondition(L"on Korsa Plus it drills no joint with a profile of type 6; the profile {p} it meets at the "
                            L"joint {0} is one",
                            {connection.GetID()}, 0.0, connection.GetConnectedProfile());
        return;
    }
    // The two-level drilling is for a bar whose drainage level lies above the joined one's.
    const auto reportLevels = [&] {
        if (!bHigher)
            ReportProfileValue(L"drainageLevel", piece, m_lDrainageLevel, m_lConnectedDrainageLevel);
    };
    // The branches are tried in order, so a bar of type 6 in one of these four systems is handled
    // here and not in the type 6 branch further down. This is also the branch that adds the corner
    // mullion names.
    if (m_bConnectedDrainageL2 && (lSystem == 127 || lSystem == 129 || lSystem == 144 || lSystem == 176)) {
        if (bHigher)
            SetName1(s_strKeyWord);
        // Reports only when the bar is not higher, the exact opposite of the test above, so the
        // joint gets either the key word or a reason.
        reportLevels();
        if (static_cast<long>(piece.GetUseCase()) == s_lCornerMullionUseCase) {
            // The profile type enters the key for every corner mullion, for example "PrType84".
            // The fourth name then depends on the type: a side word for 84, and "alpha==0" for the
            // others where the partner has no alpha.
            SetName2(CEavException::FormatText(L"PrType%ld", piece.GetProfileType()));
            if (piece.GetProfileType() == s_lSidedProfileType) {
                const CString strSide = CTarmexTCleatFamily::GetSideWord(connection, m_bRectangular, m_bRising, true);
                if (!strSide.IsEmpty())
                    SetName4(strSide);
            } else if (!CTarmexTCleatFamily::HasAlpha(CTarmexTCleatFamily::GetPartnerAlpha(connection))) {
                SetName4(L"alpha==0");
            }
        }
        // The word goes to the fifth name because the second may already hold the profile type;
        // the Korsa 50 Plus S branch, which names no type, puts it second.
        if (m_bConnectedTransom)
            SetName5(L"ConnTrKorsa50s");
    } else if (m_bConnectedDrainageL2 && CPbzTools::IsKorsa50PlusS(lSystem) && m_bConnectedTransom) {
        // IsDepthMachined is asked only once the level is known to be higher, as the && stops at
        // the first false.
        if (bHigher && IsDepthMachined())
            SetName1(s_strKeyWord);
        reportLevels();
        SetName2(L"ConnTrKorsa50s");
    } else if (m_bConnectedDrainageL2 && piece.GetProfileType() == 6) {
        if (bHigher)
            SetName1(s_strKeyWord);
        reportLevels();
    } else if (!m_bConnectedDrainageL2) {
        ReportCondition(L"it drills two levels only where the profile it meets is of drainage level 2 (the family "
                        L"DrainageL2); the profile {p} it meets at the joint {0} is not",
                        {connection.GetID()}, 0.0, connection.GetConnectedProfile());
    } else {
        // Reached only with a connected profile of drainage level 2, since the branch before has
        // taken all others; the message relies on that.
        ReportCondition(L"where it meets a profile of drainage level 2 it drills a bar of the system 127, 129, 144 or "
                        L"176, of profile type 6, or of Korsa 50 Plus S meeting a Korsa 50 S transom; the bar is of the "
                        L"system {0} and profile type {1}",
                        {lSystem, piece.GetProfileType()});
    }
}

void CTarmexTCleat2Level::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    // The bottom side is passed as a flag, so the shared routine needs nothing of this class but
    // the object, the bar, the system and the macros.
    CTarmexTCleatDrillingTop::ChangeReferencePointKorsa(*this, *GetWorkPiece(), GetSystemID(),
                                                        GetWorking()->GetConnection()->GetProfileSide() == PBZ::eSideBottom,
                                                        vctMacros);
}
