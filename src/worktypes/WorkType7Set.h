#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType7Data.h"

// The recordsets of table WorkType7: the plain one on the maker's rules ("PBZ"), and the switching one
// that every user takes, which opens the copy of the rules the database switch names.
// Its find key is the running number LfdNr.
using CPbzWorkType7Set = CDbiTableSet<CPbzWorkType7Data>;
using CPbzAdaptWorkType7Set = CPbzAdaptWorkTypeSet<CPbzWorkType7Set>;
// Compiled once, in WorkType7Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType7Set>;
