#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType9BSet.h"

// The switching recordset of table WorkType9B: opens the copy of the rules the database switch names.
class CPbzAdaptWorkType9BSet : public CPbzAdaptWorkTypeSet<CPbzWorkType9BSet>
{
public:
    ~CPbzAdaptWorkType9BSet() override = default;
};
