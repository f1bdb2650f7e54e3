#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType56Data.h"

// The recordsets of table WorkType56: the plain one on the maker's rules ("PBZ"), and the switching one
// that every user takes, which opens the copy of the rules the database switch names.
// Its find key is the running number LfdNr.
using CPbzWorkType56Set = CDbiTableSet<CPbzWorkType56Data>;
using CPbzAdaptWorkType56Set = CPbzAdaptWorkTypeSet<CPbzWorkType56Set>;
// Compiled once, in WorkType56Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType56Set>;
