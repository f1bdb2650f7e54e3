#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType12Data.h"

// The recordsets of table WorkType12: the plain one on the maker's rules ("PBZ"), and the switching one
// that every user takes, which opens the copy of the rules the database switch names.
using CPbzWorkType12Set = CDbiTableSet<CPbzWorkType12Data>;
using CPbzAdaptWorkType12Set = CPbzAdaptWorkTypeSet<CPbzWorkType12Set>;
// Compiled once, in WorkType12Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType12Set>;
