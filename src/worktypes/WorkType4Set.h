#pragma once

#include "worktypes/AdaptWorkType4ASet.h"
#include "worktypes/AdaptWorkType4BSet.h"
#include "worktypes/JoinedWorkTypeSet.h"
#include "worktypes/WorkType4Data.h"

// The joined recordset of work type 4: tables WorkType4A and WorkType4B joined on WorkNumber, one
// CPbzWorkType4Data per pair (see CPbzJoinedWorkTypeSet).
// A holds the article, B the system: the filter's "Article" clause goes to A, its "System"
// clause to B.
class CPbzWorkType4Set : public CPbzJoinedWorkTypeSet<CPbzAdaptWorkType4ASet, CPbzAdaptWorkType4BSet, CPbzWorkType4Data>
{
public:
    CPbzWorkType4Set();
    ~CPbzWorkType4Set() override = default;
};
