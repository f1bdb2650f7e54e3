#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType51Data.h"

// The recordsets of table WorkType51: the plain one on the maker's rules ("PBZ"), and the switching one
// that every user takes, which opens the copy of the rules the database switch names.
// Its find key is the running number LfdNr.
using CPbzWorkType51Set = CDbiTableSet<CPbzWorkType51Data>;
using CPbzAdaptWorkType51Set = CPbzAdaptWorkTypeSet<CPbzWorkType51Set>;
// Compiled once, in WorkType51Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType51Set>;
