#pragma once

#include "worktypes/WorkType1Set.h"

// The joined recordset of work type 1 as every user constructs it; its A and B recordsets are the
// switching ones, so it reads and writes the copy of the rules the database switch names.
class CPbzAdaptWorkType1Set : public CPbzWorkType1Set
{
public:
    ~CPbzAdaptWorkType1Set() override = default;
};
