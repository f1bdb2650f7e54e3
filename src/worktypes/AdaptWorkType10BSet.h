#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType10BSet.h"

// The switching recordset of table WorkType10B: opens the copy of the rules the database switch names.
class CPbzAdaptWorkType10BSet : public CPbzAdaptWorkTypeSet<CPbzWorkType10BSet>
{
public:
    ~CPbzAdaptWorkType10BSet() override = default;
};
