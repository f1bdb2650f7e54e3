#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType10ASet.h"

// The switching recordset of table WorkType10A: opens the copy of the rules the database switch names.
class CPbzAdaptWorkType10ASet : public CPbzAdaptWorkTypeSet<CPbzWorkType10ASet>
{
public:
    ~CPbzAdaptWorkType10ASet() override = default;
};
