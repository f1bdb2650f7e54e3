/*
 * Fixes the settings of work type 9's joined recordset: article filter to A, system filter to B.
 */
#include "worktypes/WorkType9Set.h"

static const CPbzJoinedWorkTypeSetBase::SParticulars s_particulars = {
    CPbzJoinedWorkTypeSetBase::eFilterArticleToASystemToB,
    L"CPbzWorkType9Set::SetData(): Daten nicht korrekt!",
    L"PbzWorkType9Set",
    373,
};

CPbzWorkType9Set::CPbzWorkType9Set() : CPbzJoinedWorkTypeSet(s_particulars)
{
}
