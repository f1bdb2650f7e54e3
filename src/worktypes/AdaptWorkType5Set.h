#pragma once

#include "worktypes/WorkType5Set.h"

// The joined recordset of work type 5 as every user constructs it; its A and B recordsets are the
// switching ones, so it reads and writes the copy of the rules the database switch names.
class CPbzAdaptWorkType5Set : public CPbzWorkType5Set
{
public:
    ~CPbzAdaptWorkType5Set() override = default;
};
