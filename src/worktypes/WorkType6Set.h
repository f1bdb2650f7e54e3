#pragma once

#include "worktypes/AdaptWorkType6ASet.h"
#include "worktypes/AdaptWorkType6BSet.h"
#include "worktypes/JoinedWorkTypeSet.h"
#include "worktypes/WorkType6Data.h"

// The joined recordset of work type 6: tables WorkType6A and WorkType6B joined on WorkNumber, one
// CPbzWorkType6Data per pair (see CPbzJoinedWorkTypeSet).
// The whole filter goes to A, which holds article and system. Macro, Position, System and
// TableNumber are doubles in A and whole numbers in the combined record: read cut toward zero,
// written back as that whole number.
class CPbzWorkType6Set : public CPbzJoinedWorkTypeSet<CPbzAdaptWorkType6ASet, CPbzAdaptWorkType6BSet, CPbzWorkType6Data>
{
public:
    CPbzWorkType6Set();
    ~CPbzWorkType6Set() override = default;
};
