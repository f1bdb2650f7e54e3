#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/JoinedWorkTypeSet.h"
#include "worktypes/WorkType9AData.h"
#include "worktypes/WorkType9BData.h"
#include "worktypes/WorkType9Data.h"

// The recordsets of tables WorkType9A and WorkType9B: plain on the maker's rules ("PBZ"), and the
// switching ones that every user takes, which open the copy of the rules the database switch names.
using CPbzWorkType9ASet = CDbiTableSet<CPbzWorkType9AData>;
using CPbzWorkType9BSet = CDbiTableSet<CPbzWorkType9BData>;
using CPbzAdaptWorkType9ASet = CPbzAdaptWorkTypeSet<CPbzWorkType9ASet>;
using CPbzAdaptWorkType9BSet = CPbzAdaptWorkTypeSet<CPbzWorkType9BSet>;
// Compiled once, with the joined recordset, in WorkType9Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType9ASet>;
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType9BSet>;
extern template class CPbzJoinedWorkTypeSet<CPbzAdaptWorkType9ASet, CPbzAdaptWorkType9BSet, CPbzWorkType9Data>;

// The joined recordset of work type 9: tables WorkType9A and WorkType9B joined on WorkNumber, one
// CPbzWorkType9Data per pair (see CPbzJoinedWorkTypeSet).
// A holds the article, B the system: the filter's "Article" clause goes to A, its "System"
// clause to B.
// Its A and B recordsets are the switching ones; CPbzAdaptWorkType9Set, the name users construct, is
// this class.
class CPbzWorkType9Set
    : public CPbzJoinedWorkTypeSet<CPbzAdaptWorkType9ASet, CPbzAdaptWorkType9BSet, CPbzWorkType9Data>
{
public:
    CPbzWorkType9Set()
        : CPbzJoinedWorkTypeSet({eFilterArticleToASystemToB, L"CPbzWorkType9Set::SetData(): Daten nicht korrekt!",
                                 L"PbzWorkType9Set", 373})
    {
    }
};
using CPbzAdaptWorkType9Set = CPbzWorkType9Set;
