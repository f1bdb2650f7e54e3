#pragma once

#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/JoinedWorkTypeSet.h"
#include "worktypes/WorkType18AData.h"
#include "worktypes/WorkType18BData.h"
#include "worktypes/WorkType18Data.h"

// The recordsets of tables WorkType18A and WorkType18B: plain on the maker's rules ("PBZ"), and the
// switching ones that every user takes, which open the copy of the rules the database switch names.
using CPbzWorkType18ASet = CDbiTableSet<CPbzWorkType18AData>;
using CPbzWorkType18BSet = CDbiTableSet<CPbzWorkType18BData>;
using CPbzAdaptWorkType18ASet = CPbzAdaptWorkTypeSet<CPbzWorkType18ASet>;
using CPbzAdaptWorkType18BSet = CPbzAdaptWorkTypeSet<CPbzWorkType18BSet>;
// Compiled once, with the joined recordset, in WorkType18Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType18ASet>;
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType18BSet>;
extern template class CPbzJoinedWorkTypeSet<CPbzAdaptWorkType18ASet, CPbzAdaptWorkType18BSet, CPbzWorkType18Data>;

// The joined recordset of work type 18: tables WorkType18A and WorkType18B joined on WorkNumber, one
// CPbzWorkType18Data per pair (see CPbzJoinedWorkTypeSet).
// The whole filter goes to A, which holds article and system. B's running number LfdNr is not carried: a
// new pair takes the next free one, a changed pair keeps its own.
// Its A and B recordsets are the switching ones; CPbzAdaptWorkType18Set, the name users construct, is
// this class.
class CPbzWorkType18Set
    : public CPbzJoinedWorkTypeSet<CPbzAdaptWorkType18ASet, CPbzAdaptWorkType18BSet, CPbzWorkType18Data>
{
public:
    CPbzWorkType18Set()
        : CPbzJoinedWorkTypeSet({eFilterWholeToA, L"CPbzWorkType18Set::SetData(): Daten nicht korrekt!",
                                 L"PbzWorkType18Set", 397})
    {
    }

protected:
    // LfdNr alone identifies a B row (the backups find it by that number), so a new row needs a number
    // no other row holds, and a changed row must keep the one it is known by.
    void CompleteSplit(CPbzWorkType18AData& /*aData*/, CPbzWorkType18BData& bData) override
    {
        if (m_eEditMode == eEditAdding)
            bData.SetLfdNr(GetBSet()->GetNextID(L"LfdNr"));
    }
};
using CPbzAdaptWorkType18Set = CPbzWorkType18Set;
