#pragma once

#include "eav/Texts.h"
#include "worktypes/AdaptWorkTypeSet.h"
#include "worktypes/JoinedWorkTypeSet.h"
#include "worktypes/WorkType11AData.h"
#include "worktypes/WorkType11BData.h"
#include "worktypes/WorkType11Data.h"

// The recordsets of tables WorkType11A and WorkType11B: plain on the maker's rules ("PBZ"), and the
// switching ones that every user takes, which open the copy of the rules the database switch names.
using CPbzWorkType11ASet = CDbiTableSet<CPbzWorkType11AData>;
using CPbzWorkType11BSet = CDbiTableSet<CPbzWorkType11BData>;
using CPbzAdaptWorkType11ASet = CPbzAdaptWorkTypeSet<CPbzWorkType11ASet>;
using CPbzAdaptWorkType11BSet = CPbzAdaptWorkTypeSet<CPbzWorkType11BSet>;
// Compiled once, with the joined recordset, in WorkType11Data.cpp.
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType11ASet>;
extern template class CPbzAdaptWorkTypeSet<CPbzWorkType11BSet>;
extern template class CPbzJoinedWorkTypeSet<CPbzAdaptWorkType11ASet, CPbzAdaptWorkType11BSet, CPbzWorkType11Data>;

// The joined recordset of work type 11: tables WorkType11A and WorkType11B joined on WorkNumber, one
// CPbzWorkType11Data per pair (see CPbzJoinedWorkTypeSet).
// The whole filter goes to A, which holds article and system. The combined System is A's and is written
// into both rows; every write also describes both rows by the host's text of the rule's Type.
// Its A and B recordsets are the switching ones; CPbzAdaptWorkType11Set, the name users construct, is
// this class.
class CPbzWorkType11Set
    : public CPbzJoinedWorkTypeSet<CPbzAdaptWorkType11ASet, CPbzAdaptWorkType11BSet, CPbzWorkType11Data>
{
public:
    CPbzWorkType11Set()
        : CPbzJoinedWorkTypeSet({eFilterWholeToA, L"CPbzWorkType11Set::SetData(): Daten nicht korrekt!",
                                 L"PbzWorkType11Set", 394})
    {
    }

protected:
    // The Description of both rows is the text of the type they stand for, whatever they held: the
    // rules editor shows it, and a type changed through the join must not keep the old type's text.
    void CompleteSplit(CPbzWorkType11AData& aData, CPbzWorkType11BData& bData) override
    {
        const CString strDescription = DbiGetText(aData.GetType());
        aData.SetDescription(strDescription);
        bData.SetDescription(strDescription);
    }
};
using CPbzAdaptWorkType11Set = CPbzWorkType11Set;
