#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType25Data.h"

// The recordsets of table WorkType25: the plain one on the maker's rules ("PBZ"), and the switching one
// that every user takes, which opens the copy of the rules the database switch names.
// FindData matches Mass1 and not Macro or Mass2: a row found by it may hold another macro.
using CPbzWorkType25Set = CDbiTableSet<CPbzWorkType25Data>;
using CPbzAdaptWorkType25Set = CPbzAdaptWorkTypeSet<CPbzWorkType25Set>;
// Compiled once, in WorkType25Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType25Set>;
