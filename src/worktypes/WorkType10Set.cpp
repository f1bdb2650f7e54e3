/*
 * Holds what sets work type 10 apart for the joined recordset, above all how the filter is
 * divided.
 */
#include "worktypes/WorkType10Set.h"

static const CPbzJoinedWorkTypeSetBase::SParticulars s_particulars = {
    CPbzJoinedWorkTypeSetBase::eFilterArticleToASystemToB,
    L"CPbzWorkType10Set::SetData(): Daten nicht korrekt!",
    L"PbzWorkType10Set",
    378,
};

CPbzWorkType10Set::CPbzWorkType10Set() : CPbzJoinedWorkTypeSet(s_particulars)
{
}
