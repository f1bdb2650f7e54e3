#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType50Data.h"

// The recordsets of table WorkType50: the plain one on the maker's rules ("PBZ"), and the switching one
// that every user takes, which opens the copy of the rules the database switch names.
using CPbzWorkType50Set = CDbiTableSet<CPbzWorkType50Data>;
using CPbzAdaptWorkType50Set = CPbzAdaptWorkTypeSet<CPbzWorkType50Set>;
// Compiled once, in WorkType50Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType50Set>;
