#include "worktypes/WorkType5Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/JoinedWorkTypeSetBody.h"
#include "worktypes/WorkType5Set.h"

// Declared in the order of the dump: the members in their order, the measures in numeric order.
DBI_DEFINE_COLUMNS(CPbzWorkType5Data, nullptr, nullptr, PBZ_WORKTYPE5_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType5Data)

CPbzWorkType5Data::CPbzWorkType5Data(const CString& strArticle) : CPbzWorkType5Data()
{
    m_strArticle = strArticle;
}

// The work type's recordsets, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType5ASet>;
template class CPbzAdaptWorkTypeSet<CPbzWorkType5BSet>;
template class CPbzJoinedWorkTypeSet<CPbzAdaptWorkType5ASet, CPbzAdaptWorkType5BSet, CPbzWorkType5Data>;
