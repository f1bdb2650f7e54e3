#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType49Data.h"

// The recordsets of table WorkType49: the plain one on the maker's rules ("PBZ"), and the switching one
// that every user takes, which opens the copy of the rules the database switch names.
using CPbzWorkType49Set = CDbiTableSet<CPbzWorkType49Data>;
using CPbzAdaptWorkType49Set = CPbzAdaptWorkTypeSet<CPbzWorkType49Set>;
// Compiled once, in WorkType49Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType49Set>;
