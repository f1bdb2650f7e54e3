#pragma once

// CEavChainRotation: composition and inverse of clamping positions (PBZ::EPrRotation). Position k
// (0 to 3) is k quarter turns of the bar about its axis; position 5 + k is the bar turned over end for
// end and then turned k quarter turns. 4 and anything outside 0 to 8 is no position.
//
// A value with no state; GetObjectW() hands out the one the job code shares, and a copy is as good.

class CEavChainRotation
{
public:
    static CEavChainRotation& GetObjectW();

    // Position lPosition turned further by lRotation: the turn-overs combine, the quarter turns add, and
    // the quarter turns of lPosition count backwards when lRotation turns the bar over.
    // So (1, 5) is 6 and (5, 1) is 8. Throws CEavException when either is no position.
    long operator()(long lRotation, long lPosition) const;

    // The position that turns lPosition back to 0: operator()(Inverse(p), p) == 0. 1 and 3 swap, every
    // other position is its own inverse. Throws CEavException when lPosition is no position.
    long Inverse(long lPosition) const;

    // True for 0 to 3 and 5 to 8.
    static bool IsValid(long lPosition) { return lPosition >= 0 && lPosition <= 8 && lPosition != 4; }
};
