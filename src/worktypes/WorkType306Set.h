#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType306Data.h"

// The recordsets of table WorkType306: the plain one on the maker's rules ("PBZ"), and the switching one
// that every user takes, which opens the copy of the rules the database switch names.
using CPbzWorkType306Set = CDbiTableSet<CPbzWorkType306Data>;
using CPbzAdaptWorkType306Set = CPbzAdaptWorkTypeSet<CPbzWorkType306Set>;
// Compiled once, in WorkType306Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType306Set>;
