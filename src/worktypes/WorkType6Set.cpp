/*
 * Fixes the settings of work type 6's joined recordset, sending the whole filter to A.
 */
#include "worktypes/WorkType6Set.h"

static const CPbzJoinedWorkTypeSetBase::SParticulars s_particulars = {
    CPbzJoinedWorkTypeSetBase::eFilterWholeToA,
    L"CPbzWorkType6Set::SetData(): Daten nicht korrekt!",
    L"PbzWorkType6Set",
    368,
};

CPbzWorkType6Set::CPbzWorkType6Set() : CPbzJoinedWorkTypeSet(s_particulars)
{
}
