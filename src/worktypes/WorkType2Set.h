#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/WorkType2Data.h"

// The recordsets of table WorkType2: the plain one on the maker's rules ("PBZ"), and the switching one
// that every user takes, which opens the copy of the rules the database switch names.
// Macro, ReferencPoint and TableNumber are no part of its find key: FindData finds a row whatever they hold.
using CPbzWorkType2Set = CDbiTableSet<CPbzWorkType2Data>;
using CPbzAdaptWorkType2Set = CPbzAdaptWorkTypeSet<CPbzWorkType2Set>;
// Compiled once, in WorkType2Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType2Set>;
