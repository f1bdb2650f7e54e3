#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType5BSet.h"

// The switching recordset of table WorkType5B: opens the copy of the rules the database switch names.
class CPbzAdaptWorkType5BSet : public CPbzAdaptWorkTypeSet<CPbzWorkType5BSet>
{
public:
    ~CPbzAdaptWorkType5BSet() override = default;
};
