/*
 * Picks the one joint of a pivot window's bar by which a fitting is judged, and writes the use
 * cases found there into the caller's struct. The steps go from the bar to a side, to a joint and
 * to the joined profile, and each failing step reports its own condition before returning false.
 * The struct is filled along the way, so it is complete only after true.
 */
#include "workings/fitting/TarmexPivotWindowJoint.h"

#include "pbz/PbzConnection.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexJobSummary.h"
#include "workings/fitting/TarmexWindowOpening.h"

bool FindPivotWindowJoint(const CPbzWorking& working, const CPbzWorkPiece& piece, bool bAlwaysLastOnSide4,
                          STarmexPivotWindowJoint& joint)
{
    CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
    if (piece.GetUseCase() != 231) {
        summary.Condition(L"a pivot-window fitting needs a bar of use case 231 (the pivot window's centre frame); the bar's "
                          L"use case is {0}",
                          {piece.GetUseCase()});
        return false;
    }
    const CPbzField* pField = GetWindowField(working);
    // The bar is converted with side index 1 whichever joint is chosen later; only the joined
    // profile's index depends on that choice.
    joint.lBarUseCase = CPbzTools::GetPbzUseCase(piece.GetUseCase(), piece.GetPositionCode(), 1, pField, piece.GetSideIndicator());

    const CPbzConnection* pReference = working.GetConnection() ? working.GetConnection() : working.GetConnection2();
    if (!pReference) {
        summary.Condition(L"the pivot-window working names no joint of the bar");
        return false;
    }
    // The host compares the position in single precision.
    const bool bBeforeMiddle = static_cast<float>(pReference->GetPosition()) < static_cast<float>(piece.GetLength() * 0.5);

    const CPbzConnectionSide* pSide6 = piece.GetConnectionSide(PBZ::eSideRight);
    const CPbzConnectionSide* pSide4 = piece.GetConnectionSide(PBZ::eSideLeft);
    const CPbzConnectionSide* pSide = nullptr;
    // A side whose list of joints is empty counts like a missing side, so a bar with joints on
    // side 4 alone gets past this test to the next one.
    if (pSide6 && !pSide6->GetConnections().empty()) {
        pSide = pSide6;
        joint.bFromSide6 = true;
    } else if (pSide4 && !pSide4->GetConnections().empty()) {
        pSide = pSide4;
        joint.bFromSide6 = false;
    } else {
        summary.Condition(L"a pivot-window fitting needs a joint on the bar's side 6 or side 4; the bar has none there");
        return false;
    }
    // The index goes with the joint: 2 for the last one, 1 once the first is taken below.
    long lSideIndex = 2;
    const CPbzConnection* pJoint = nullptr;
    // On a bar 2000 long with two joints on the side, a reference at 999 takes the first joint and
    // one at exactly 1000 the last. If the last is forced on side 4, even a single joint there
    // gets index 2.
    if (!(bAlwaysLastOnSide4 && !joint.bFromSide6) && (bBeforeMiddle || pSide->GetConnections().size() == 1)) {
        pJoint = pSide->GetFirstConnection();
        lSideIndex = 1;
    } else {
        pJoint = pSide->GetLastConnection();
    }
    const CPbzProfile* pJoined = pJoint ? pJoint->GetConnectedProfile() : nullptr;
    if (!pJoined) {
        summary.Condition(lSideIndex == 1 ? L"the first joint on the bar's side {0}, which the pivot-window fitting takes, joins no profile"
                                          : L"the last joint on the bar's side {0}, which the pivot-window fitting takes, joins no profile",
                          {joint.bFromSide6 ? 6L : 4L});
        return false;
    }
    // The test for a joined profile above has also ruled out a null joint, so pJoint can be used
    // from here on.
    if (pJoint->GetConnectionType() != 2) {
        summary.Condition(L"the joint the pivot-window fitting takes (on side {1}) is of connection type {0}, not a mitre joint (2)",
                          {static_cast<long>(pJoint->GetConnectionType()), joint.bFromSide6 ? 6L : 4L});
        return false;
    }
    joint.lJoinedUseCase = CPbzTools::GetPbzUseCase(pJoined->GetUseCase(), pJoined->GetPositionCode(), lSideIndex, pField,
                                                    pJoined->GetSideIndicator());
    return true;
}
