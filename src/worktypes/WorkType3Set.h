#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType3Data.h"

// The recordsets of table WorkType3: the plain one on the maker's rules ("PBZ"), and the switching one
// that every user takes, which opens the copy of the rules the database switch names.
// Its find key is the columns of operator<.
using CPbzWorkType3Set = CDbiTableSet<CPbzWorkType3Data>;
using CPbzAdaptWorkType3Set = CPbzAdaptWorkTypeSet<CPbzWorkType3Set>;
// Compiled once, in WorkType3Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType3Set>;
