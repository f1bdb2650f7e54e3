#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType17Data.h"

// The recordsets of table WorkType17: the plain one on the maker's rules ("PBZ"), and the switching one
// that every user takes, which opens the copy of the rules the database switch names.
using CPbzWorkType17Set = CDbiTableSet<CPbzWorkType17Data>;
using CPbzAdaptWorkType17Set = CPbzAdaptWorkTypeSet<CPbzWorkType17Set>;
// Compiled once, in WorkType17Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType17Set>;
