#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/JoinedWorkTypeSet.h"
#include "worktypes/WorkType4AData.h"
#include "worktypes/WorkType4BData.h"
#include "worktypes/WorkType4Data.h"

// The recordsets of tables WorkType4A and WorkType4B: plain on the maker's rules ("PBZ"), and the
// switching ones that every user takes, which open the copy of the rules the database switch names.
using CPbzWorkType4ASet = CDbiTableSet<CPbzWorkType4AData>;
using CPbzWorkType4BSet = CDbiTableSet<CPbzWorkType4BData>;
using CPbzAdaptWorkType4ASet = CPbzAdaptWorkTypeSet<CPbzWorkType4ASet>;
using CPbzAdaptWorkType4BSet = CPbzAdaptWorkTypeSet<CPbzWorkType4BSet>;
// Compiled once, with the joined recordset, in WorkType4Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType4ASet>;
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType4BSet>;
extern template class CPbzJoinedWorkTypeSet<CPbzAdaptWorkType4ASet, CPbzAdaptWorkType4BSet, CPbzWorkType4Data>;

// The joined recordset of work type 4: tables WorkType4A and WorkType4B joined on WorkNumber, one
// CPbzWorkType4Data per pair (see CPbzJoinedWorkTypeSet).
// A holds the article, B the system: the filter's "Article" clause goes to A, its "System"
// clause to B.
// Its A and B recordsets are the switching ones; CPbzAdaptWorkType4Set, the name users construct, is
// this class.
class CPbzWorkType4Set
    : public CPbzJoinedWorkTypeSet<CPbzAdaptWorkType4ASet, CPbzAdaptWorkType4BSet, CPbzWorkType4Data>
{
public:
    CPbzWorkType4Set()
        : CPbzJoinedWorkTypeSet({eFilterArticleToASystemToB, L"CPbzWorkType4Set::SetData(): Daten nicht korrekt!",
                                 L"PbzWorkType4Set", 391})
    {
    }
};
using CPbzAdaptWorkType4Set = CPbzWorkType4Set;
