#pragma once

#include "worktypes/WorkType4Set.h"

// The joined recordset of work type 4 as every user constructs it; its A and B recordsets are the
// switching ones, so it reads and writes the copy of the rules the database switch names.
class CPbzAdaptWorkType4Set : public CPbzWorkType4Set
{
public:
    ~CPbzAdaptWorkType4Set() override = default;
};
