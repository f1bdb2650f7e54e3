#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType1BSet.h"

// The switching recordset of table WorkType1B: opens the copy of the rules the database switch names.
class CPbzAdaptWorkType1BSet : public CPbzAdaptWorkTypeSet<CPbzWorkType1BSet>
{
public:
    ~CPbzAdaptWorkType1BSet() override = default;
};
