#pragma once

#include "worktypes/AdaptWorkType10ASet.h"
#include "worktypes/AdaptWorkType10BSet.h"
#include "worktypes/JoinedWorkTypeSet.h"
#include "worktypes/WorkType10Data.h"

// The joined recordset of work type 10: tables WorkType10A and WorkType10B joined on WorkNumber, one
// CPbzWorkType10Data per pair (see CPbzJoinedWorkTypeSet).
// A holds the article, B the system: the filter's "Article" clause goes to A, its "System"
// clause to B.
class CPbzWorkType10Set : public CPbzJoinedWorkTypeSet<CPbzAdaptWorkType10ASet, CPbzAdaptWorkType10BSet, CPbzWorkType10Data>
{
public:
    CPbzWorkType10Set();
    ~CPbzWorkType10Set() override = default;
};
