#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType2Set.h"

// The switching recordset of table WorkType2: opens the copy of the rules the database switch names.
class CPbzAdaptWorkType2Set : public CPbzAdaptWorkTypeSet<CPbzWorkType2Set>
{
public:
    ~CPbzAdaptWorkType2Set() override = default;
};
