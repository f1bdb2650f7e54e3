#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType8Set.h"

// The switching recordset of table WorkType8: opens the copy of the rules the database switch names.
class CPbzAdaptWorkType8Set : public CPbzAdaptWorkTypeSet<CPbzWorkType8Set>
{
public:
    ~CPbzAdaptWorkType8Set() override = default;
};
