#include "workings/general/UFFSideVentilation/TarmexNeighbourJointWalk.h"

#include "pbz/PbzConnection.h"
#include "pbz/PbzConnectionSide.h"

void CTarmexNeighbourJointWalk::Walk(const CPbzConnectionSide& side,
                                     const std::function<double(const CPbzProfile&)>& fnOffset,
                                     const std::function<void(const SSegment&)>& fnSegment)
{
    const CTVector<CPbzConnection*>& vctConnections = side.GetConnections();
    bool bFirst = true;
    for (size_t i = 1; i < vctConnections.size(); ++i) {
        const CPbzConnection* pEarlier = vctConnections[i - 1];
        const CPbzConnection* pLater = vctConnections[i];
        if (!pEarlier || !pLater)
            continue;
        const CPbzProfile* pEarlierProfile = pEarlier->GetConnectedProfile();
        if (!pEarlierProfile)
            return;
        const CPbzProfile* pLaterProfile = pLater->GetConnectedProfile();
        if (!pLaterProfile)
            return;
        SSegment segment;
        segment.dStart = pEarlier->GetPosition() + fnOffset(*pEarlierProfile);
        segment.dEnd = pLater->GetPosition() - fnOffset(*pLaterProfile);
        segment.bFirst = bFirst;
        segment.bLast = i + 1 == vctConnections.size();
        segment.pEarlier = pEarlier;
        fnSegment(segment);
        bFirst = false;
    }
}
