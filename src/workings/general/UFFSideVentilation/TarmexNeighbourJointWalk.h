#pragma once

// CTarmexNeighbourJointWalk: the walk of the unitised-facade workings over one side of a bar. It cuts
// the side into segments between neighbouring joints; each end of a segment lies an offset away from
// its joint, the offset being the caller's rule over the joined profile (its use case and measures).
// A pair with an empty entry is passed over; a joint without a joined profile ends the walk, so the
// segments before it keep what they got. A side with n + 1 joints gives n segments. Static only.

#include <functional>

class CPbzConnection;
class CPbzConnectionSide;
class CPbzProfile;

class CTarmexNeighbourJointWalk
{
public:
    struct SSegment
    {
        double dStart = 0.0;                  // the earlier joint's position + its offset (mm)
        double dEnd = 0.0;                    // the later joint's position - its offset (mm)
        bool bFirst = false;                  // the first segment the walk gives
        bool bLast = false;                   // the later joint is the side's last one
        const CPbzConnection* pEarlier = nullptr;
    };

    static void Walk(const CPbzConnectionSide& side, const std::function<double(const CPbzProfile&)>& fnOffset,
                     const std::function<void(const SSegment&)>& fnSegment);
};
