#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType26Data.h"

// The recordsets of table WorkType26: the plain one on the maker's rules ("PBZ"), and the switching one
// that every user takes, which opens the copy of the rules the database switch names.
using CPbzWorkType26Set = CDbiTableSet<CPbzWorkType26Data>;
using CPbzAdaptWorkType26Set = CPbzAdaptWorkTypeSet<CPbzWorkType26Set>;
// Compiled once, in WorkType26Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType26Set>;
