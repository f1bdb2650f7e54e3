#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType15Data.h"

// The recordsets of table WorkType15: the plain one on the maker's rules ("PBZ"), and the switching one
// that every user takes, which opens the copy of the rules the database switch names.
using CPbzWorkType15Set = CDbiTableSet<CPbzWorkType15Data>;
using CPbzAdaptWorkType15Set = CPbzAdaptWorkTypeSet<CPbzWorkType15Set>;
// Compiled once, in WorkType15Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType15Set>;
