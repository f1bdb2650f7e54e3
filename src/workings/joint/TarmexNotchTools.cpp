/*
 * Finds what a notch needs to know about its joint: the side it meets, the reinforcement, the QV
 * condition pairs and the width of a V-cut. Condition pairs are written into the working passed
 * in, and the other operations return their result. The V-cut operations build on one search for a
 * second working on the same face: the test asks whether that working is connected, and the width
 * calculation picks one of the two joints before doing its trigonometry. The width can also be
 * asked for a lone notch, which then uses its own joint.
 */
#include "workings/joint/TarmexNotchTools.h"

#include "eav/Convert.h"
#include "eav/EavException.h"
#include "eav/EavTracer.h"
#include "pam/PamComponentLoader.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "working/TarmexWorking.h"
#include "workings/joint/TarmexJointTools.h"

#include <cmath>
#include <numbers>
#include "working/TarmexHostLookups.h"

static const wchar_t* const s_pszSource = L".\\TarmexNotchTools.cpp";

namespace {

constexpr double s_dHalfPi = std::numbers::pi / 2.0;

// Trace lines are built only while someone reads the trace.
template <class TextFn>
void Trace(TextFn&& fnText, const wchar_t* pszSource, long lLine)
{
    CEavTracer& tracer = CEavTracer::GetObjectW();
    if (tracer.IsOn())
        tracer.Trace(fnText(), pszSource, lLine);
}

} // namespace

PBZ::EProfileSide CTarmexNotchTools::GetConnectedSide(const CPbzProfile& piece, const CPbzConnection& connection)
{
    const CPbzProfile& connected = *connection.GetConnectedProfile();
    const PBZ::EProfileSide eSide = connection.GetPartnerConnection()->GetProfileSide();
    if (piece.GetPlaneNumber() != connected.GetPlaneNumber() && connected.GetPlane2() != 0 &&
        eSide != PBZ::eSideStart && eSide != PBZ::eSideEnd)
        return CPbzProfile::ToggleSide(eSide, connected.GetPlane2ToPlane1Rotation());
    return eSide;
}

double CTarmexNotchTools::GetReinforce(const CPbzProfile& profile)
{
    // The limit is strict, so an outer value of exactly 0.1 falls through to the inner one, which
    // may itself be zero.
    return profile.GetOutReinforce() > 0.1 ? profile.GetOutReinforce() : profile.GetInReinforce();
}

void CTarmexNotchTools::SetQVSystemConditions(CTarmexWorking& working, const CPbzWorkPiece& piece,
                                              const CPbzProfile* pConnected, long lSystem, bool bSideReinforced)
{
    const long lProfileType = piece.GetProfileType();
    working.SetExtraName(L"System", 1);
    working.SetExtraValue(ToString(lSystem), 1);
    // Pair 2 set here is provisional: a connected sliding vent that passes the tests below writes
    // it again, and the later value wins. For other profile types it stays unset until then.
    if (lProfileType == 911) {
        working.SetExtraName(L"ProfileType", 2);
        working.SetExtraValue(lSystem == 75 ? L"Sprosse QV20N" : lSystem == 67 ? L"Sprosse QV24N" : L"Sprosse QV24", 2);
    } else if (lProfileType == 895) {
        working.SetExtraName(L"ProfileType", 2);
        working.SetExtraValue(L"Fluegelrahmen Oben Unten QV 2X", 2);
    }
    if (!pConnected || pConnected->GetUseCase() != 201)
        return;
    // The vent of a sliding opening: its bottom (position 4) or top (2) rail.
    const long lPosition = pConnected->GetPositionCode() & 0xF;
    // Only the low four bits count, so a code of 0x14 passes as 4 while 0x13 gives 3 and leaves
    // pair 2 as it is.
    if (lPosition != 4 && lPosition != 2)
        return;
    const bool bBottom = lPosition == 4;
    CString strType;
    if (lProfileType == 903) {
        strType = CTarmexHostLookups::TypeForNotchForSlidingOpeningVent(piece, lPosition, working.GetWorkingType());
    } else {
        strType = bBottom ? L"Fluegelrahmen Unten" : L"Fluegelrahmen Oben";
        if (bSideReinforced && (lSystem == 67 || lSystem == 66) && lProfileType == 900) {
            const CEavAttrList& measures = CPamComponentLoader::GetObjectW()->GetAllMeasureLists(piece.GetArticle());
            // The attribute has to be present and false; an article without it keeps the plain
            // name.
            if (measures.Includes(L"bIsStandard") && !measures.GetBool(L"bIsStandard", false))
                strType = bBottom ? L"Fluegelrahmen Unten, Verstaerk. seitl. 17,5 mm" : L"Fluegelrahmen Oben, Verstaerk. seitl. 17,5 mm";
        }
    }
    working.SetExtraName(L"ProfileType", 2);
    working.SetExtraValue(strType, 2);
}

CPbzWorking* CTarmexNotchTools::GetVCut2theWorking(const CPbzWorkPiece* pPiece, const CPbzWorking* pWorking)
{
    for (CPbzWorking* pOther : pPiece->GetWorkingCollection()) {
        // The working itself is excluded by address. With three matches A, B, C the relation is
        // not mutual: A finds B, while B and C both find A.
        if (pOther != pWorking && pOther->GetWorkingType() == pWorking->GetWorkingType() &&
            pOther->GetProfileSide() == pWorking->GetProfileSide())
            return pOther;
    }
    return nullptr;
}

bool CTarmexNotchTools::IsVCut(const CPbzWorkPiece* pPiece, const CPbzWorking* pWorking)
{
    const CPbzWorking* pOther = GetVCut2theWorking(pPiece, pWorking);
    // Only the first match is tested. If it has no connection the answer is false, even when a
    // later match has one.
    return pOther && pOther->GetConnection();
}

double CTarmexNotchTools::GetVCutWidth(const CPbzWorkPiece* pPiece, const CPbzWorking* pWorking, bool bChamberOfChosen)
{
    const CPbzConnection* pOwn = pWorking->GetConnection();
    const CPbzWorking* pOther = GetVCut2theWorking(pPiece, pWorking);
    const CPbzConnection* pOtherConnection = pOther ? pOther->GetConnection() : nullptr;

    // Two obtuse joints are cut by the wider one, two acute ones by the narrower; a tie keeps the
    // working's own joint, and so does a pair that lies on both sides of the right angle.
    const CPbzConnection* pChosen = pOwn;
    // Angles of 100 and 120 degrees pick 120 from either working, and 60 and 80 pick 60, so both
    // notches use the same joint. With 80 and 100, or with one exact right angle, each working
    // keeps its own joint.
    if (pOtherConnection) {
        const double a1 = pOwn->GetAngle();
        const double a2 = pOtherConnection->GetAngle();
        if (a1 > s_dHalfPi && a2 > s_dHalfPi && a2 > a1)
            pChosen = pOtherConnection;
        else if (a1 < s_dHalfPi && a2 < s_dHalfPi && a2 < a1)
            pChosen = pOtherConnection;
    }

    double a = pChosen->GetAngle();
    if (a > s_dHalfPi)
        a = std::numbers::pi - a;
    // Without bChamberOfChosen the angle and distance may come from the other joint while the
    // chamber stays that of this working's own connected profile.
    const CPbzProfile* pChamberProfile = bChamberOfChosen ? pChosen->GetConnectedProfile() : pOwn->GetConnectedProfile();
    const double dHalf = pChamberProfile ? pChamberProfile->GetChamber() * 0.5 : 0.0;
    const double dDistance =
        pChosen->GetProfileSide() != PBZ::eSideEnd ? pChosen->GetPosition() : pPiece->GetLength() - pChosen->GetPosition();

    // At a right angle tan(a) runs away (about 1.6e16 at pi/2 in doubles), at 0 the sine divides by
    // zero: in both cases, and for any width that makes no sense, the notch takes the whole bar.
    const bool bStraight = CTarmexJointTools::IsRightAngle(a, 0.001, true) || a < 0.001 || !pChamberProfile;
    // With a chamber of 50, an angle of 60 degrees and a distance of 10: 25 / 0.866 + 10 = 38.87,
    // times 1.732 gives about 67.3. The straight case is decided first, so the division is skipped
    // for angles near 0.
    const double dWidth = bStraight ? 0.0 : std::tan(a) * (dHalf / std::sin(a) + dDistance);
    // A joint positioned beyond the bar end has a negative distance, which can bring the bracket
    // to zero or below; that is caught here too.
    if (bStraight || !std::isfinite(dWidth) || dWidth <= 0.0) {
        Trace([&] {
            return CEavException::FormatText(L"V-cut of article %s at %.6f rad gives no notch width; the width of the bar is taken",
                                             pPiece->GetArticle(), pChosen->GetAngle());
        }, s_pszSource, __LINE__);
        return pPiece->GetWidth();
    }
    return dWidth;
}
