#pragma once

#include "worktypes/WorkType9Set.h"

// The joined recordset of work type 9 as every user constructs it; its A and B recordsets are the
// switching ones, so it reads and writes the copy of the rules the database switch names.
class CPbzAdaptWorkType9Set : public CPbzWorkType9Set
{
public:
    ~CPbzAdaptWorkType9Set() override = default;
};
