#include "worktypes/WorkType6Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/JoinedWorkTypeSetBody.h"
#include "worktypes/WorkType6Set.h"

// Declared in the order of the dump: the members in their order, the measures in numeric order.
// The work number only joins the two tables; it is not part of what a rule says.
DBI_DEFINE_COLUMNS(CPbzWorkType6Data, nullptr, nullptr, PBZ_WORKTYPE6_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType6Data)

CPbzWorkType6Data::CPbzWorkType6Data(const CString& strArticle) : CPbzWorkType6Data()
{
    m_strArticle = strArticle;
}

// The work type's recordsets, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType6ASet>;
template class CPbzAdaptWorkTypeSet<CPbzWorkType6BSet>;
template class CPbzJoinedWorkTypeSet<CPbzAdaptWorkType6ASet, CPbzAdaptWorkType6BSet, CPbzWorkType6Data>;
