/*
 * Hands the joined recordset of work type 4 its filter split, error text, name and number.
 */
#include "worktypes/WorkType4Set.h"

static const CPbzJoinedWorkTypeSetBase::SParticulars s_particulars = {
    CPbzJoinedWorkTypeSetBase::eFilterArticleToASystemToB,
    L"CPbzWorkType4Set::SetData(): Daten nicht korrekt!",
    L"PbzWorkType4Set",
    391,
};

CPbzWorkType4Set::CPbzWorkType4Set() : CPbzJoinedWorkTypeSet(s_particulars)
{
}
