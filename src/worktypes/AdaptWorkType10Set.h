#pragma once

#include "worktypes/WorkType10Set.h"

// The joined recordset of work type 10 as every user constructs it; its A and B recordsets are the
// switching ones, so it reads and writes the copy of the rules the database switch names.
class CPbzAdaptWorkType10Set : public CPbzWorkType10Set
{
public:
    ~CPbzAdaptWorkType10Set() override = default;
};
