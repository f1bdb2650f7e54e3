#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/JoinedWorkTypeSet.h"
#include "worktypes/WorkType10AData.h"
#include "worktypes/WorkType10BData.h"
#include "worktypes/WorkType10Data.h"

// The recordsets of tables WorkType10A and WorkType10B: plain on the maker's rules ("PBZ"), and the
// switching ones that every user takes, which open the copy of the rules the database switch names.
using CPbzWorkType10ASet = CDbiTableSet<CPbzWorkType10AData>;
using CPbzWorkType10BSet = CDbiTableSet<CPbzWorkType10BData>;
using CPbzAdaptWorkType10ASet = CPbzAdaptWorkTypeSet<CPbzWorkType10ASet>;
using CPbzAdaptWorkType10BSet = CPbzAdaptWorkTypeSet<CPbzWorkType10BSet>;
// Compiled once, with the joined recordset, in WorkType10Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType10ASet>;
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType10BSet>;
extern template class CPbzJoinedWorkTypeSet<CPbzAdaptWorkType10ASet, CPbzAdaptWorkType10BSet, CPbzWorkType10Data>;

// The joined recordset of work type 10: tables WorkType10A and WorkType10B joined on WorkNumber, one
// CPbzWorkType10Data per pair (see CPbzJoinedWorkTypeSet).
// A holds the article, B the system: the filter's "Article" clause goes to A, its "System"
// clause to B.
// Its A and B recordsets are the switching ones; CPbzAdaptWorkType10Set, the name users construct, is
// this class.
class CPbzWorkType10Set
    : public CPbzJoinedWorkTypeSet<CPbzAdaptWorkType10ASet, CPbzAdaptWorkType10BSet, CPbzWorkType10Data>
{
public:
    CPbzWorkType10Set()
        : CPbzJoinedWorkTypeSet({eFilterArticleToASystemToB, L"CPbzWorkType10Set::SetData(): Daten nicht korrekt!",
                                 L"PbzWorkType10Set", 378})
    {
    }
};
using CPbzAdaptWorkType10Set = CPbzWorkType10Set;
