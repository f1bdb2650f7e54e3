#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType9ASet.h"

// The switching recordset of table WorkType9A: opens the copy of the rules the database switch names.
class CPbzAdaptWorkType9ASet : public CPbzAdaptWorkTypeSet<CPbzWorkType9ASet>
{
public:
    ~CPbzAdaptWorkType9ASet() override = default;
};
