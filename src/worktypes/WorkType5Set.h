#pragma once

#include "worktypes/AdaptWorkType5ASet.h"
#include "worktypes/AdaptWorkType5BSet.h"
#include "worktypes/JoinedWorkTypeSet.h"
#include "worktypes/WorkType5Data.h"

// The joined recordset of work type 5: tables WorkType5A and WorkType5B joined on WorkNumber, one
// CPbzWorkType5Data per pair (see CPbzJoinedWorkTypeSet).
// A holds the article, B the system: the filter's "Article" clause goes to A, its "System"
// clause to B.
class CPbzWorkType5Set : public CPbzJoinedWorkTypeSet<CPbzAdaptWorkType5ASet, CPbzAdaptWorkType5BSet, CPbzWorkType5Data>
{
public:
    CPbzWorkType5Set();
    ~CPbzWorkType5Set() override = default;
};
