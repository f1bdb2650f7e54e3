#include "worktypes/WorkType9Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/JoinedWorkTypeSetBody.h"
#include "worktypes/WorkType9Set.h"

// The work number only joins the two tables; it is not part of what a rule says.
DBI_DEFINE_COLUMNS(CPbzWorkType9Data, nullptr, nullptr, PBZ_WORKTYPE9_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType9Data)

CPbzWorkType9Data::CPbzWorkType9Data(const CString& strArticle) : CPbzWorkType9Data()
{
    m_strArticle = strArticle;
}

// The work type's recordsets, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType9ASet>;
template class CPbzAdaptWorkTypeSet<CPbzWorkType9BSet>;
template class CPbzJoinedWorkTypeSet<CPbzAdaptWorkType9ASet, CPbzAdaptWorkType9BSet, CPbzWorkType9Data>;
