/*
 * Keys and measures a notch where a bar meets another profile at nearly a right angle. The bar's
 * system can rule the working out; after that the joint is checked and turned into four condition
 * pairs, and then into the measures of the formula. Which half of the bar the joint lies in steers
 * the conditions, the measures and the turning of the reference points, so the three must agree on
 * where the middle belongs. The measures and the reference points use the connection without
 * testing it, and therefore rely on the conditions having been set successfully first.
 */
#include "workings/joint/TarmexProfiledNotch.h"

#include "eav/AttrList.h"
#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "pam/PamComponentLoader.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "working/TarmexJobSummary.h"
#include "workings/joint/TarmexJointTools.h"

#include <cmath>
#include <numbers>

static const wchar_t* const s_pszSource = L".\\TarmexProfiledNotch.cpp";

namespace {

// The rebates of the AK and SL profiles whose welt depth is 14 or 15 mm hold a 5 mm lip that the notch
// leaves standing: what counts of them is the welt depth less that lip.
double WeltDepthBeyondLip(double dWeltDepth)
{
    // The comparison is exact: 14 gives 9 and 15 gives 10, while any other depth gives 0, which
    // the callers take as nothing to allow for.
    return dWeltDepth == 14.0 || dWeltDepth == 15.0 ? dWeltDepth - 5.0 : 0.0;
}

bool IsAkOrSlProfile(const CPbzProfile& profile)
{
    return CPbzTools::IsAK_Profile(&profile) || CPbzTools::IsSL_Profile(&profile);
}

} // namespace

CTarmexProfiledNotch::CTarmexProfiledNotch(CPbzWorkPiece* pPiece) : CTarmexJointWorking(pPiece) {}

bool CTarmexProfiledNotch::CanWorked()
{
    const long lSystem = m_pWorkPiece->GetSystem();
    // Only the bar's own system is tested here, not that of the connected profile.
    if (lSystem != 68 && lSystem != 79 && lSystem != 194 && lSystem != 203)
        return true;
    CTarmexJobSummary::GetObjectW().Condition(L"it does not work on the systems 68, 79, 194 and 203; the bar's system is {0}",
                                              {lSystem});
    return false;
}

bool CTarmexProfiledNotch::SetWorkingConditions()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        const CPbzConnection* pConnection = CTarmexJointTools::GetWorkedConnection(m_pWorkPiece, m_pWorking, s_pszSource, __LINE__);
        if (!pConnection)
            return false;
        const CPbzConnection& connection = *pConnection;
        const CPbzProfile& conn = *connection.GetConnectedProfile();

        // Pair 3 gets its default first because the later steps only replace it when they find a
        // reason. The last write wins: the rebate direction may replace "0", and the change flag
        // may replace both.
        SetExtraName(L"ConnWeltOutside", 3);
        SetExtraValue(L"0", 3);
        // Bounds rather than a difference: a joint set at exactly a tenth of a radian off is worked,
        // which the rounding of the difference would refuse.
        const double dAngle = connection.GetAngle();
        // The limits are about 84.3 and 95.7 degrees, so a joint at 95 degrees is worked and one
        // at 96 is refused.
        if (dAngle > std::numbers::pi / 2.0 + 0.1 || dAngle < std::numbers::pi / 2.0 - 0.1) {
            // The angle is reported to one decimal: 1.7 rad gives 974.03, rounded to 974 and shown
            // as 97.4 degrees.
            CTarmexJobSummary::GetObjectW().Condition(
                L"the joint {0} at {1} mm meets the bar at {v} degrees; it works only within 0.1 rad (5.7 degrees) of "
                L"a right angle",
                {connection.GetID(), std::lround(connection.GetPosition())},
                std::round(dAngle * 1800.0 / std::numbers::pi) / 10.0);
            return false;
        }
        const double dPosition = connection.GetPosition();
        // A joint exactly in the middle, such as 1500 on a bar of 3000, counts as lying in the
        // first half.
        const bool bAtStart = dPosition <= piece.GetLength() * 0.5;
        const PBZ::EProfileSide eSide = bAtStart ? CPbzTools::GetConnectionPrevSide(&connection)
                                                 : CPbzTools::GetConnectionNextSide(&connection);
        // The rebate below is read at this side, so a joint that names none cannot be classified.
        if (eSide == PBZ::eSideNone) {
            CTarmexJobSummary::GetObjectW().Condition(
                bAtStart ? L"the joint {0} at {1} mm, in the bar's first half, names no face of the joined profile {p} "
                           L"before it (\"prevSide\")"
                         : L"the joint {0} at {1} mm, in the bar's second half, names no face of the joined profile {p} "
                           L"after it (\"nextSide\")",
                {connection.GetID(), std::lround(dPosition)}, 0.0, &conn);
            return false;
        }

        const CEavAttrList& info = m_pWorking->GetWorkingInfo();
        // Working info without a notch type counts as type 2, which also opens the change-flag
        // case further down.
        const long lNotchType = info.Includes(L"NotchType") ? info.GetLong(L"NotchType") : 2;

        const CPbzFalz rebate = conn.GetFalz(eSide);
        if (rebate.GetWelt() > 0.0) {
            // This is the joint's distance from the nearer bar end less half the connected
            // chamber. On a bar of 3000 with the joint at 2945 and a chamber of 80 it is 55 - 40 =
            // 15, so the rebate direction decides pair 3. At 2960 it is 0 and the default stays.
            const double dDistance =
                (bAtStart ? dPosition : piece.GetLength() - dPosition) - conn.GetChamber() * 0.5;
            if (std::fabs(dDistance) >= 0.1) {
                // Directions other than 5 and 3 leave pair 3 at "0".
                if (rebate.GetDirection() == 5)
                    SetExtraValue(L"BackSide", 3);
                else if (rebate.GetDirection() == 3)
                    SetExtraValue(L"FrontSide", 3);
            }
        }
        SetExtraName(L"NotchType", 1);
        SetExtraValue(ToString(lNotchType), 1);
        SetExtraName(L"ReinforceInside", 2);
        SetExtraValue(piece.GetInReinforce() > 0.0 ? L"1" : L"0", 2);
        SetExtraName(L"SystemType", 4);
        if (CPbzTools::IsOvin_System(piece.GetSystem())) {
            SetExtraValue(L"Ovin/Dorvik", 4);
            if (piece.GetProfileType() == 1150) {
                // Name and value of pair 2 are both replaced, so for this profile type the inside
                // reinforcement is no longer part of the key.
                SetExtraName(L"ProfileType", 2);
                SetExtraValue(L"Riegel-Rahmen", 2);
            } else if (lNotchType == 2 &&
                       CPamComponentLoader::GetObjectW()->GetAllMeasureLists(conn.GetArticle()).GetLong(L"lChangeFlag") == 1) {
                // This replaces a front or back side found above. It is not reached for profile
                // type 1150, whatever the flag of the connected article.
                SetExtraValue(L"3", 3);
            }
        } else {
            SetExtraValue(L"LumenoS", 4);
        }
        SetJointingType(connection.GetConnectionType());
        return true;
    });
}

void CTarmexProfiledNotch::SetFormulaMeasure()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzWorkPiece& piece = *m_pWorkPiece;
        const CPbzConnection& connection = *m_pWorking->GetConnection();
        const CPbzProfile& conn = *connection.GetConnectedProfile();
        const double dPosition = connection.GetPosition();
        const bool bAtStart = dPosition <= piece.GetLength() * 0.5;
        const PBZ::EProfileSide eSide = connection.GetProfileSide();
        // Only a joint on a long face asks where it lies on the joined profile, and so reads the joint back.
        PBZ::EProfileSide eConnSide = PBZ::eSideNone;
        if (eSide == PBZ::eSideLeft || eSide == PBZ::eSideRight) {
            const bool bConnAtStart = connection.GetPartnerConnection()->GetPosition() <= conn.GetLength() * 0.5;
            // If both joints lie in the same half of their profiles, the side carries over. If the
            // bar is joined in its first half and the connected profile in its second, left
            // becomes right and right becomes left.
            eConnSide = bAtStart == bConnAtStart ? eSide : eSide == PBZ::eSideLeft ? PBZ::eSideRight : PBZ::eSideLeft;
        }
        CEavAttrList measures;

        double dReinforce = 0.0;
        // Bars of the WF systems keep a reinforcement of 0 here, even when the profile has an
        // outer one.
        if (!CPbzTools::IsWF_System(piece.GetSystem())) {
            dReinforce = piece.GetOutReinforce();
            if (dReinforce < 0.1 && IsAkOrSlProfile(piece)) {
                // The welt depth stands in only when there is practically no outer reinforcement:
                // a depth of 14 at the joint's side gives 9. At other depths the small outer value
                // is kept.
                const double dLipless = WeltDepthBeyondLip(piece.GetFalz(eSide).GetWeltDepth());
                if (dLipless > 0.0)
                    dReinforce = dLipless;
            }
        }
        measures.AddDouble(L"ReinforceOutside", dReinforce);

        // The face of the connected bar as the joint places it, where the rebate data would put it
        // elsewhere.
        double dConnWelt = conn.GetFalz(eConnSide).GetWelt();
        const double dFace = (bAtStart ? dPosition : piece.GetLength() - dPosition) - conn.GetChamber() * 0.5;
        // With a rebate welt of 20, a face at 15 replaces it, while a face at 20.05 is within the
        // tolerance and leaves 20. The face may be negative, for example 30 - 40 = -10, and is
        // then taken with its sign.
        if (std::fabs(dFace - dConnWelt) > 0.1)
            dConnWelt = dFace;
        measures.AddDouble(L"ConnWelt", dConnWelt);

        double dConnDepth = conn.GetDepth();
        if (IsAkOrSlProfile(conn)) {
            double dWeltDepth = conn.GetFalz(PBZ::eSideLeft).GetWeltDepth();
            // The right rebate is consulted only when the left has practically no welt depth. A
            // depth of 14 takes 9 off, turning a profile depth of 70 into 61; depths other than 14
            // and 15 take nothing off.
            if (dWeltDepth < 0.1)
                dWeltDepth = conn.GetFalz(PBZ::eSideRight).GetWeltDepth();
            dConnDepth -= WeltDepthBeyondLip(dWeltDepth);
        }
        measures.AddDouble(L"ConnDepth", dConnDepth);
        measures.AddDouble(L"ConnWeltDe", 5.0);
        // The list is moved into the formula, so each measure has to be added before this line.
        SetFormula(CEavCalcFormula(std::move(measures)));
    });
}

void CTarmexProfiledNotch::SetRefPointChangeParameter()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // The strict comparison leaves a joint exactly in the middle unturned, matching the
        // first-half rule used for the conditions and measures.
        if (m_pWorking->GetConnection()->GetPosition() > m_pWorkPiece->GetLength() * 0.5)
            SetChangeStartEndSide();
    });
}
