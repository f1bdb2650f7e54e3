/*
 * Walks the joints of one side in list order and hands each usable pair of neighbours to the
 * caller as a segment. The caller supplies both the offset rule and the action, and fnSegment runs
 * during the walk, before the next pair is looked at.
 */
#include "workings/general/UFFSideVentilation/TarmexNeighbourJointWalk.h"

#include "pbz/PbzConnection.h"
#include "pbz/PbzConnectionSide.h"
#include "working/TarmexJobSummary.h"

void CTarmexNeighbourJointWalk::Walk(const CPbzConnectionSide& side,
                                     const std::function<double(const CPbzProfile&)>& fnOffset,
                                     const std::function<void(const SSegment&)>& fnSegment)
{
    const CTVector<CPbzConnection*>& vctConnections = side.GetConnections();
    // Serves two purposes: it marks the first segment given, and while still true at the end it
    // means that none was given.
    bool bFirst = true;
    // Named where the walk ends without a segment: the segments it gave answer for themselves.
    auto TellNoSegment = [&] {
        if (bFirst)
            CTarmexJobSummary::GetObjectW().Condition(
                L"it works between two neighbouring joints of face {0} with joined profiles; face {0} has {1} "
                L"joint(s) and no such pair",
                {static_cast<long>(side.GetProfileSide()), static_cast<long>(vctConnections.size())});
    };
    // Starts at the second joint, so a side with no joint or one joint skips the loop and goes
    // straight to the report below.
    for (size_t i = 1; i < vctConnections.size(); ++i) {
        const CPbzConnection* pEarlier = vctConnections[i - 1];
        const CPbzConnection* pLater = vctConnections[i];
        // One empty entry drops both pairs it belongs to: with entry 1 of 0 to 3 empty, only the
        // pair 2 and 3 is given, and it still counts as the first.
        if (!pEarlier || !pLater)
            continue;
        const CPbzProfile* pEarlierProfile = pEarlier->GetConnectedProfile();
        if (!pEarlierProfile) {
            TellNoSegment();
            return;
        }
        const CPbzProfile* pLaterProfile = pLater->GetConnectedProfile();
        if (!pLaterProfile) {
            TellNoSegment();
            return;
        }
        SSegment segment;
        // Joints at 0 and 1000 with offsets of 60 and 25 give a segment from 60 to 975.
        segment.dStart = pEarlier->GetPosition() + fnOffset(*pEarlierProfile);
        segment.dEnd = pLater->GetPosition() - fnOffset(*pLaterProfile);
        segment.bFirst = bFirst;
        segment.bLast = i + 1 == vctConnections.size();
        segment.pEarlier = pEarlier;
        fnSegment(segment);
        bFirst = false;
    }
    TellNoSegment();
}
