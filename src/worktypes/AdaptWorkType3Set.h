#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType3Set.h"

// The switching recordset of table WorkType3: opens the copy of the rules the database switch names.
class CPbzAdaptWorkType3Set : public CPbzAdaptWorkTypeSet<CPbzWorkType3Set>
{
public:
    ~CPbzAdaptWorkType3Set() override = default;
};
