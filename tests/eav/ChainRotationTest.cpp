// Composition and inverse of clamping positions.

#include "eav/EavChainRotation.h"
#include "eav/EavException.h"

#include <gtest/gtest.h>

namespace {

// The valid positions. 4 is missing on purpose of the numbering: it is refused just like -1 and 9.
const long s_alPositions[] = {0, 1, 2, 3, 5, 6, 7, 8};

TEST(ChainRotation, ComposesTurnOversAndQuarterTurns)
{
    const CEavChainRotation& chain = CEavChainRotation::GetObjectW();
    struct SCase
    {
        long lRotation, lPosition, lResult;
    };
    // The left argument is applied after the right one. Positions 0 to 3 add up modulo 4, so 3
    // after 2 gives 1. Order matters once a turn-over takes part: 1 after 5 gives 6, but 5 after 1
    // gives 8. Two turn-overs cancel to a plain turn, as 7 after 5 gives 2.
    for (const SCase& c : {SCase{1, 5, 6}, SCase{5, 1, 8}, SCase{1, 1, 2}, SCase{3, 2, 1}, SCase{5, 5, 0},
                           SCase{6, 6, 0}, SCase{7, 5, 2}, SCase{7, 6, 1}, SCase{0, 8, 8}, SCase{8, 0, 8}})
        EXPECT_EQ(chain(c.lRotation, c.lPosition), c.lResult) << c.lRotation << " after " << c.lPosition;
}

TEST(ChainRotation, InverseUndoesEveryPosition)
{
    const CEavChainRotation& chain = CEavChainRotation::GetObjectW();
    EXPECT_EQ(chain.Inverse(1), 3);
    EXPECT_EQ(chain.Inverse(3), 1);
    for (long p : s_alPositions) {
        // Both orders are checked because composition is not commutative.
        EXPECT_EQ(chain(chain.Inverse(p), p), 0) << p;
        EXPECT_EQ(chain(p, chain.Inverse(p)), 0) << p;
    }
}

TEST(ChainRotation, CompositionIsAssociative)
{
    const CEavChainRotation& chain = CEavChainRotation::GetObjectW();
    for (long a : s_alPositions)
        for (long b : s_alPositions)
            for (long c : s_alPositions)
                EXPECT_EQ(chain(a, chain(b, c)), chain(chain(a, b), c));
}

TEST(ChainRotation, NoPositionThrows)
{
    const CEavChainRotation& chain = CEavChainRotation::GetObjectW();
    // 4 lies inside the range 0 to 8, so a mere bounds check would let it through.
    for (long l : {4L, -1L, 9L}) {
        EXPECT_THROW(chain.Inverse(l), CEavException) << l;
        EXPECT_THROW(chain(l, 0), CEavException) << l;
        EXPECT_THROW(chain(0, l), CEavException) << l;
    }
}

} // namespace
