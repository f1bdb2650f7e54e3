#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/JoinedWorkTypeSet.h"
#include "worktypes/WorkType6AData.h"
#include "worktypes/WorkType6BData.h"
#include "worktypes/WorkType6Data.h"

// The recordsets of tables WorkType6A and WorkType6B: plain on the maker's rules ("PBZ"), and the
// switching ones that every user takes, which open the copy of the rules the database switch names.
using CPbzWorkType6ASet = CDbiTableSet<CPbzWorkType6AData>;
using CPbzWorkType6BSet = CDbiTableSet<CPbzWorkType6BData>;
using CPbzAdaptWorkType6ASet = CPbzAdaptWorkTypeSet<CPbzWorkType6ASet>;
using CPbzAdaptWorkType6BSet = CPbzAdaptWorkTypeSet<CPbzWorkType6BSet>;
// Compiled once, with the joined recordset, in WorkType6Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType6ASet>;
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType6BSet>;
extern template class CPbzJoinedWorkTypeSet<CPbzAdaptWorkType6ASet, CPbzAdaptWorkType6BSet, CPbzWorkType6Data>;

// The joined recordset of work type 6: tables WorkType6A and WorkType6B joined on WorkNumber, one
// CPbzWorkType6Data per pair (see CPbzJoinedWorkTypeSet).
// The whole filter goes to A, which holds article and system. Macro, Position, System and
// TableNumber are doubles in A and whole numbers in the combined record: read cut toward zero, and
// written back only when changed.
// Its A and B recordsets are the switching ones; CPbzAdaptWorkType6Set, the name users construct, is
// this class.
class CPbzWorkType6Set
    : public CPbzJoinedWorkTypeSet<CPbzAdaptWorkType6ASet, CPbzAdaptWorkType6BSet, CPbzWorkType6Data>
{
public:
    CPbzWorkType6Set()
        : CPbzJoinedWorkTypeSet({eFilterWholeToA, L"CPbzWorkType6Set::SetData(): Daten nicht korrekt!",
                                 L"PbzWorkType6Set", 368})
    {
    }
};
using CPbzAdaptWorkType6Set = CPbzWorkType6Set;
