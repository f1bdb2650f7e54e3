#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType52Data.h"

// The recordsets of table WorkType52: the plain one on the maker's rules ("PBZ"), and the switching one
// that every user takes, which opens the copy of the rules the database switch names.
using CPbzWorkType52Set = CDbiTableSet<CPbzWorkType52Data>;
using CPbzAdaptWorkType52Set = CPbzAdaptWorkTypeSet<CPbzWorkType52Set>;
// Compiled once, in WorkType52Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType52Set>;
