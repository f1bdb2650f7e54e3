#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/JoinedWorkTypeSet.h"
#include "worktypes/WorkType1AData.h"
#include "worktypes/WorkType1BData.h"
#include "worktypes/WorkType1Data.h"

// The recordsets of tables WorkType1A and WorkType1B: plain on the maker's rules ("PBZ"), and the
// switching ones that every user takes, which open the copy of the rules the database switch names.
using CPbzWorkType1ASet = CDbiTableSet<CPbzWorkType1AData>;
using CPbzWorkType1BSet = CDbiTableSet<CPbzWorkType1BData>;
using CPbzAdaptWorkType1ASet = CPbzAdaptWorkTypeSet<CPbzWorkType1ASet>;
using CPbzAdaptWorkType1BSet = CPbzAdaptWorkTypeSet<CPbzWorkType1BSet>;
// Compiled once, with the joined recordset, in WorkType1Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType1ASet>;
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType1BSet>;
extern template class CPbzJoinedWorkTypeSet<CPbzAdaptWorkType1ASet, CPbzAdaptWorkType1BSet, CPbzWorkType1Data>;

// The joined recordset of work type 1: tables WorkType1A and WorkType1B joined on WorkNumber, one
// CPbzWorkType1Data per pair (see CPbzJoinedWorkTypeSet).
// The whole filter goes to A, which holds article and system.
// Its A and B recordsets are the switching ones; CPbzAdaptWorkType1Set, the name users construct, is
// this class.
class CPbzWorkType1Set
    : public CPbzJoinedWorkTypeSet<CPbzAdaptWorkType1ASet, CPbzAdaptWorkType1BSet, CPbzWorkType1Data>
{
public:
    CPbzWorkType1Set()
        : CPbzJoinedWorkTypeSet({eFilterWholeToA, L"CPbzWorkType1Set::SetData(): Daten nicht korrekt!",
                                 L"PbzWorkType1Set", 383})
    {
    }
};
using CPbzAdaptWorkType1Set = CPbzWorkType1Set;
