#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType23Data.h"

// The recordsets of table WorkType23: the plain one on the maker's rules ("PBZ"), and the switching one
// that every user takes, which opens the copy of the rules the database switch names.
using CPbzWorkType23Set = CDbiTableSet<CPbzWorkType23Data>;
using CPbzAdaptWorkType23Set = CPbzAdaptWorkTypeSet<CPbzWorkType23Set>;
// Compiled once, in WorkType23Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType23Set>;
