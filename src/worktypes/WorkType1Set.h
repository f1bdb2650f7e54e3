#pragma once

#include "worktypes/AdaptWorkType1ASet.h"
#include "worktypes/AdaptWorkType1BSet.h"
#include "worktypes/JoinedWorkTypeSet.h"
#include "worktypes/WorkType1Data.h"

// The joined recordset of work type 1: tables WorkType1A and WorkType1B joined on WorkNumber, one
// CPbzWorkType1Data per pair (see CPbzJoinedWorkTypeSet).
// The whole filter goes to A, which holds article and system.
class CPbzWorkType1Set : public CPbzJoinedWorkTypeSet<CPbzAdaptWorkType1ASet, CPbzAdaptWorkType1BSet, CPbzWorkType1Data>
{
public:
    CPbzWorkType1Set();
    ~CPbzWorkType1Set() override = default;
};
