#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType4BSet.h"

// The switching recordset of table WorkType4B: opens the copy of the rules the database switch names.
class CPbzAdaptWorkType4BSet : public CPbzAdaptWorkTypeSet<CPbzWorkType4BSet>
{
public:
    ~CPbzAdaptWorkType4BSet() override = default;
};
