#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType6BSet.h"

// The switching recordset of table WorkType6B: opens the copy of the rules the database switch names.
class CPbzAdaptWorkType6BSet : public CPbzAdaptWorkTypeSet<CPbzWorkType6BSet>
{
public:
    ~CPbzAdaptWorkType6BSet() override = default;
};
