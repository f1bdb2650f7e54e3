#pragma once

// The bodies of CPbzJoinedWorkTypeSet's operations (they stand at the end of JoinedWorkTypeSet.h). Only
// the joined record's own source of a split work type includes this header, where the work type's
// joined recordset is compiled once for the whole program (explicit instantiation).

#define PBZ_JOINED_WORK_TYPE_SET_BODIES
#include "worktypes/JoinedWorkTypeSet.h"
