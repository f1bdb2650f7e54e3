/*
 * Gives the joined recordset of work type 1 its fixed particulars, with the whole filter going to
 * A.
 */
#include "worktypes/WorkType1Set.h"

static const CPbzJoinedWorkTypeSetBase::SParticulars s_particulars = {
    CPbzJoinedWorkTypeSetBase::eFilterWholeToA,
    L"CPbzWorkType1Set::SetData(): Daten nicht korrekt!",
    L"PbzWorkType1Set",
    383,
};

CPbzWorkType1Set::CPbzWorkType1Set() : CPbzJoinedWorkTypeSet(s_particulars)
{
}
