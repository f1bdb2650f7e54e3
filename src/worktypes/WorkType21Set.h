#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/JoinedWorkTypeSet.h"
#include "worktypes/WorkType21AData.h"
#include "worktypes/WorkType21BData.h"
#include "worktypes/WorkType21Data.h"

// The recordsets of tables WorkType21A and WorkType21B: plain on the maker's rules ("PBZ"), and the
// switching ones that every user takes, which open the copy of the rules the database switch names.
using CPbzWorkType21ASet = CDbiTableSet<CPbzWorkType21AData>;
using CPbzWorkType21BSet = CDbiTableSet<CPbzWorkType21BData>;
using CPbzAdaptWorkType21ASet = CPbzAdaptWorkTypeSet<CPbzWorkType21ASet>;
using CPbzAdaptWorkType21BSet = CPbzAdaptWorkTypeSet<CPbzWorkType21BSet>;
// Compiled once, with the joined recordset, in WorkType21Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType21ASet>;
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType21BSet>;
extern template class CPbzJoinedWorkTypeSet<CPbzAdaptWorkType21ASet, CPbzAdaptWorkType21BSet, CPbzWorkType21Data>;

// The joined recordset of work type 21: tables WorkType21A and WorkType21B joined on WorkNumber, one
// CPbzWorkType21Data per pair (see CPbzJoinedWorkTypeSet).
// Neither table has a system: the filter's "Article" clause goes to A, nothing to B. InstallationType,
// Macro, PBZUseCaseID and TableNumber are doubles in A and whole numbers in the combined record: read cut
// toward zero, and written back only when changed. The combined InstallationType is A's alone; B's own
// keeps its stored value.
// Its A and B recordsets are the switching ones; CPbzAdaptWorkType21Set, the name users construct, is
// this class.
class CPbzWorkType21Set
    : public CPbzJoinedWorkTypeSet<CPbzAdaptWorkType21ASet, CPbzAdaptWorkType21BSet, CPbzWorkType21Data>
{
public:
    CPbzWorkType21Set()
        : CPbzJoinedWorkTypeSet({eFilterArticleToA, L"CPbzWorkType21Set::SetData(): Daten nicht korrekt!",
                                 L"PbzWorkType21Set", 386, L"InstallationType"})
    {
    }
};
using CPbzAdaptWorkType21Set = CPbzWorkType21Set;
