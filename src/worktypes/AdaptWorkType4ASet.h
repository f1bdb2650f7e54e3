#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType4ASet.h"

// The switching recordset of table WorkType4A: opens the copy of the rules the database switch names.
class CPbzAdaptWorkType4ASet : public CPbzAdaptWorkTypeSet<CPbzWorkType4ASet>
{
public:
    ~CPbzAdaptWorkType4ASet() override = default;
};
