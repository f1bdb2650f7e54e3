#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType100Data.h"

// The recordsets of table WorkType100: the plain one on the maker's rules ("PBZ"), and the switching one
// that every user takes, which opens the copy of the rules the database switch names.
// Its find key is the running number LfdNr.
using CPbzWorkType100Set = CDbiTableSet<CPbzWorkType100Data>;
using CPbzAdaptWorkType100Set = CPbzAdaptWorkTypeSet<CPbzWorkType100Set>;
// Compiled once, in WorkType100Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType100Set>;
