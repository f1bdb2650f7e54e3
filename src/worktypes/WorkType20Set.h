#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType20Data.h"

// The recordsets of table WorkType20: the plain one on the maker's rules ("PBZ"), and the switching one
// that every user takes, which opens the copy of the rules the database switch names.
using CPbzWorkType20Set = CDbiTableSet<CPbzWorkType20Data>;
using CPbzAdaptWorkType20Set = CPbzAdaptWorkTypeSet<CPbzWorkType20Set>;
// Compiled once, in WorkType20Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType20Set>;
