#include "worktypes/WorkType4Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/JoinedWorkTypeSetBody.h"
#include "worktypes/WorkType4Set.h"

// Declared in the order of the dump: the members in their order, the measures in numeric order.
DBI_DEFINE_COLUMNS(CPbzWorkType4Data, nullptr, nullptr, PBZ_WORKTYPE4_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType4Data)

CPbzWorkType4Data::CPbzWorkType4Data(const CString& strArticle) : CPbzWorkType4Data()
{
    m_strArticle = strArticle;
}

// The work type's recordsets, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType4ASet>;
template class CPbzAdaptWorkTypeSet<CPbzWorkType4BSet>;
template class CPbzJoinedWorkTypeSet<CPbzAdaptWorkType4ASet, CPbzAdaptWorkType4BSet, CPbzWorkType4Data>;
