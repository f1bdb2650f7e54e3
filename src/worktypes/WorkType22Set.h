#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType22Data.h"

// The recordsets of table WorkType22: the plain one on the maker's rules ("PBZ"), and the switching one
// that every user takes, which opens the copy of the rules the database switch names.
using CPbzWorkType22Set = CDbiTableSet<CPbzWorkType22Data>;
using CPbzAdaptWorkType22Set = CPbzAdaptWorkTypeSet<CPbzWorkType22Set>;
// Compiled once, in WorkType22Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType22Set>;
