#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType1ASet.h"

// The switching recordset of table WorkType1A: opens the copy of the rules the database switch names.
class CPbzAdaptWorkType1ASet : public CPbzAdaptWorkTypeSet<CPbzWorkType1ASet>
{
public:
    ~CPbzAdaptWorkType1ASet() override = default;
};
