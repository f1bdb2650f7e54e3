#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType14Data.h"

// The recordsets of table WorkType14: the plain one on the maker's rules ("PBZ"), and the switching one
// that every user takes, which opens the copy of the rules the database switch names.
using CPbzWorkType14Set = CDbiTableSet<CPbzWorkType14Data>;
using CPbzAdaptWorkType14Set = CPbzAdaptWorkTypeSet<CPbzWorkType14Set>;
// Compiled once, in WorkType14Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType14Set>;
