#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType6ASet.h"

// The switching recordset of table WorkType6A: opens the copy of the rules the database switch names.
class CPbzAdaptWorkType6ASet : public CPbzAdaptWorkTypeSet<CPbzWorkType6ASet>
{
public:
    ~CPbzAdaptWorkType6ASet() override = default;
};
