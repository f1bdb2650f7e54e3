#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/JoinedWorkTypeSet.h"
#include "worktypes/WorkType16AData.h"
#include "worktypes/WorkType16BData.h"
#include "worktypes/WorkType16Data.h"

// The recordsets of tables WorkType16A and WorkType16B: plain on the maker's rules ("PBZ"), and the
// switching ones that every user takes, which open the copy of the rules the database switch names.
using CPbzWorkType16ASet = CDbiTableSet<CPbzWorkType16AData>;
using CPbzWorkType16BSet = CDbiTableSet<CPbzWorkType16BData>;
using CPbzAdaptWorkType16ASet = CPbzAdaptWorkTypeSet<CPbzWorkType16ASet>;
using CPbzAdaptWorkType16BSet = CPbzAdaptWorkTypeSet<CPbzWorkType16BSet>;
// Compiled once, with the joined recordset, in WorkType16Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType16ASet>;
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType16BSet>;
extern template class CPbzJoinedWorkTypeSet<CPbzAdaptWorkType16ASet, CPbzAdaptWorkType16BSet, CPbzWorkType16Data>;

// The joined recordset of work type 16: tables WorkType16A and WorkType16B joined on WorkNumber, one
// CPbzWorkType16Data per pair (see CPbzJoinedWorkTypeSet).
// The whole filter goes to A, which holds article and system. A's InstallationType (a text) is not
// carried: a changed pair keeps it, a new one holds it empty.
// Its A and B recordsets are the switching ones; CPbzAdaptWorkType16Set, the name users construct, is
// this class.
class CPbzWorkType16Set
    : public CPbzJoinedWorkTypeSet<CPbzAdaptWorkType16ASet, CPbzAdaptWorkType16BSet, CPbzWorkType16Data>
{
public:
    CPbzWorkType16Set()
        : CPbzJoinedWorkTypeSet({eFilterWholeToA, L"CPbzWorkType16Set::SetData(): Daten nicht korrekt!",
                                 L"PbzWorkType16Set", 372})
    {
    }
};
using CPbzAdaptWorkType16Set = CPbzWorkType16Set;
