#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType24Data.h"

// The recordsets of table WorkType24: the plain one on the maker's rules ("PBZ"), and the switching one
// that every user takes, which opens the copy of the rules the database switch names.
// Its find key is the running number LfdNr.
using CPbzWorkType24Set = CDbiTableSet<CPbzWorkType24Data>;
using CPbzAdaptWorkType24Set = CPbzAdaptWorkTypeSet<CPbzWorkType24Set>;
// Compiled once, in WorkType24Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType24Set>;
