#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType7Set.h"

// The switching recordset of table WorkType7: opens the copy of the rules the database switch names.
class CPbzAdaptWorkType7Set : public CPbzAdaptWorkTypeSet<CPbzWorkType7Set>
{
public:
    ~CPbzAdaptWorkType7Set() override = default;
};
