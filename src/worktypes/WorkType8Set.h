#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType8Data.h"

// The recordsets of table WorkType8: the plain one on the maker's rules ("PBZ"), and the switching one
// that every user takes, which opens the copy of the rules the database switch names.
using CPbzWorkType8Set = CDbiTableSet<CPbzWorkType8Data>;
using CPbzAdaptWorkType8Set = CPbzAdaptWorkTypeSet<CPbzWorkType8Set>;
// Compiled once, in WorkType8Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType8Set>;
