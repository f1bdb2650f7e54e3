#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType75Data.h"

// The recordsets of table WorkType75: the plain one on the maker's rules ("PBZ"), and the switching one
// that every user takes, which opens the copy of the rules the database switch names.
using CPbzWorkType75Set = CDbiTableSet<CPbzWorkType75Data>;
using CPbzAdaptWorkType75Set = CPbzAdaptWorkTypeSet<CPbzWorkType75Set>;
// Compiled once, in WorkType75Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType75Set>;
