#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/JoinedWorkTypeSet.h"
#include "worktypes/WorkType5AData.h"
#include "worktypes/WorkType5BData.h"
#include "worktypes/WorkType5Data.h"

// The recordsets of tables WorkType5A and WorkType5B: plain on the maker's rules ("PBZ"), and the
// switching ones that every user takes, which open the copy of the rules the database switch names.
using CPbzWorkType5ASet = CDbiTableSet<CPbzWorkType5AData>;
using CPbzWorkType5BSet = CDbiTableSet<CPbzWorkType5BData>;
using CPbzAdaptWorkType5ASet = CPbzAdaptWorkTypeSet<CPbzWorkType5ASet>;
using CPbzAdaptWorkType5BSet = CPbzAdaptWorkTypeSet<CPbzWorkType5BSet>;
// Compiled once, with the joined recordset, in WorkType5Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType5ASet>;
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType5BSet>;
extern template class CPbzJoinedWorkTypeSet<CPbzAdaptWorkType5ASet, CPbzAdaptWorkType5BSet, CPbzWorkType5Data>;

// The joined recordset of work type 5: tables WorkType5A and WorkType5B joined on WorkNumber, one
// CPbzWorkType5Data per pair (see CPbzJoinedWorkTypeSet).
// A holds the article, B the system: the filter's "Article" clause goes to A, its "System"
// clause to B.
// Its A and B recordsets are the switching ones; CPbzAdaptWorkType5Set, the name users construct, is
// this class.
class CPbzWorkType5Set
    : public CPbzJoinedWorkTypeSet<CPbzAdaptWorkType5ASet, CPbzAdaptWorkType5BSet, CPbzWorkType5Data>
{
public:
    CPbzWorkType5Set()
        : CPbzJoinedWorkTypeSet({eFilterArticleToASystemToB, L"CPbzWorkType5Set::SetData(): Daten nicht korrekt!",
                                 L"PbzWorkType5Set", 388})
    {
    }
};
using CPbzAdaptWorkType5Set = CPbzWorkType5Set;
