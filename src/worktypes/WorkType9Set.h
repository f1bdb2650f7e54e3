#pragma once

#include "worktypes/AdaptWorkType9ASet.h"
#include "worktypes/AdaptWorkType9BSet.h"
#include "worktypes/JoinedWorkTypeSet.h"
#include "worktypes/WorkType9Data.h"

// The joined recordset of work type 9: tables WorkType9A and WorkType9B joined on WorkNumber, one
// CPbzWorkType9Data per pair (see CPbzJoinedWorkTypeSet).
// A holds the article, B the system: the filter's "Article" clause goes to A, its "System"
// clause to B.
class CPbzWorkType9Set : public CPbzJoinedWorkTypeSet<CPbzAdaptWorkType9ASet, CPbzAdaptWorkType9BSet, CPbzWorkType9Data>
{
public:
    CPbzWorkType9Set();
    ~CPbzWorkType9Set() override = default;
};
