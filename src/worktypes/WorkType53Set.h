#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType53Data.h"

// The recordsets of table WorkType53: the plain one on the maker's rules ("PBZ"), and the switching one
// that every user takes, which opens the copy of the rules the database switch names.
using CPbzWorkType53Set = CDbiTableSet<CPbzWorkType53Data>;
using CPbzAdaptWorkType53Set = CPbzAdaptWorkTypeSet<CPbzWorkType53Set>;
// Compiled once, in WorkType53Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType53Set>;
