/*
 * Splits a position into a turn-over flag (5 and up) and quarter turns (remainder by 5), and
 * computes on these once both inputs have passed the check.
 */
#include "eav/EavChainRotation.h"

#include "eav/EavException.h"

namespace {

void CheckPosition(long lPosition)
{
    if (!CEavChainRotation::IsValid(lPosition))
        throw CEavException(CEavException::FormatText(L"CEavChainRotation: %ld is no clamping position", lPosition));
}

} // namespace

CEavChainRotation& CEavChainRotation::GetObjectW()
{
    static CEavChainRotation s_object;
    return s_object;
}

long CEavChainRotation::operator()(long lRotation, long lPosition) const
{
    CheckPosition(lRotation);
    CheckPosition(lPosition);
    const bool bRotationFlips = lRotation >= 5;
    const bool bPositionFlipped = lPosition >= 5;
    const long lRotationTurns = lRotation % 5;
    const long lPositionTurns = lPosition % 5;
    // The outer % 4 folds a full circle to 0, so 4 never results: (6, 7) gives 1 + 2 = 3, and the
    // two turn-overs cancel.
    const long lTurns = (lRotationTurns + (bRotationFlips ? 4 - lPositionTurns : lPositionTurns)) % 4;
    return (bRotationFlips != bPositionFlipped ? 5 : 0) + lTurns;
}

long CEavChainRotation::Inverse(long lPosition) const
{
    CheckPosition(lPosition);
    if (lPosition == 1)
        return 3;
    if (lPosition == 3)
        return 1;
    // A turned-over position undoes itself: (6, 6) gives 1 + 3, folded to 0.
    return lPosition;
}
