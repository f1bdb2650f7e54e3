#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType13Data.h"

// The recordsets of table WorkType13: the plain one on the maker's rules ("PBZ"), and the switching one
// that every user takes, which opens the copy of the rules the database switch names.
using CPbzWorkType13Set = CDbiTableSet<CPbzWorkType13Data>;
using CPbzAdaptWorkType13Set = CPbzAdaptWorkTypeSet<CPbzWorkType13Set>;
// Compiled once, in WorkType13Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType13Set>;
