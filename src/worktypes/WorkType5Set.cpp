/*
 * Hands the joined recordset of work type 5 its filter split, error text, name and number.
 */
#include "worktypes/WorkType5Set.h"

static const CPbzJoinedWorkTypeSetBase::SParticulars s_particulars = {
    CPbzJoinedWorkTypeSetBase::eFilterArticleToASystemToB,
    L"CPbzWorkType5Set::SetData(): Daten nicht korrekt!",
    L"PbzWorkType5Set",
    388,
};

CPbzWorkType5Set::CPbzWorkType5Set() : CPbzJoinedWorkTypeSet(s_particulars)
{
}
