#pragma once

// The joint of a pivot window's centre frame that the three pivot-window helpers (connector, cup
// bearings on the vent and on the outer centre frame) decide by: which joint of the bar the centre
// frame meets, and the PBZ use cases of the bar and of the joined profile there.

class CPbzWorking;
class CPbzWorkPiece;

struct STarmexPivotWindowJoint
{
    bool bFromSide6 = false; // the joint lies on the bar's side 6 (else side 4)
    long lBarUseCase = 0;    // the bar's PBZ use case (UB)
    long lJoinedUseCase = 0; // the joined profile's PBZ use case at the joint (UC)
};

// Finds the joint on the bar's side 6 when it has joints, else on side 4: the first joint when the
// working's reference position (its first connection's, else its second's) lies before the bar's
// middle or the side has one joint, else the last; bAlwaysLastOnSide4 takes the last on side 4.
// False when the bar is no pivot-window bar (use case 231), the working has no connection, neither
// side has a joint, or the joint is no mitre joint (connection type 2) with a joined profile; each of
// these names itself to the job summary as the condition of the working being dispatched.
bool FindPivotWindowJoint(const CPbzWorking& working, const CPbzWorkPiece& piece, bool bAlwaysLastOnSide4,
                          STarmexPivotWindowJoint& joint);
