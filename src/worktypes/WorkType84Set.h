#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType84Data.h"

// The recordsets of table WorkType84: the plain one on the maker's rules ("PBZ"), and the switching one
// that every user takes, which opens the copy of the rules the database switch names.
using CPbzWorkType84Set = CDbiTableSet<CPbzWorkType84Data>;
using CPbzAdaptWorkType84Set = CPbzAdaptWorkTypeSet<CPbzWorkType84Set>;
// Compiled once, in WorkType84Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType84Set>;
