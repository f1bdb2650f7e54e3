#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType19Data.h"

// The recordsets of table WorkType19: the plain one on the maker's rules ("PBZ"), and the switching one
// that every user takes, which opens the copy of the rules the database switch names.
using CPbzWorkType19Set = CDbiTableSet<CPbzWorkType19Data>;
using CPbzAdaptWorkType19Set = CPbzAdaptWorkTypeSet<CPbzWorkType19Set>;
// Compiled once, in WorkType19Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType19Set>;
