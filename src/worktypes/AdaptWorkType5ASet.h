#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType5ASet.h"

// The switching recordset of table WorkType5A: opens the copy of the rules the database switch names.
class CPbzAdaptWorkType5ASet : public CPbzAdaptWorkTypeSet<CPbzWorkType5ASet>
{
public:
    ~CPbzAdaptWorkType5ASet() override = default;
};
