#pragma once

#include "worktypes/WorkType6Set.h"

// The joined recordset of work type 6 as every user constructs it; its A and B recordsets are the
// switching ones, so it reads and writes the copy of the rules the database switch names.
class CPbzAdaptWorkType6Set : public CPbzWorkType6Set
{
public:
    ~CPbzAdaptWorkType6Set() override = default;
};
