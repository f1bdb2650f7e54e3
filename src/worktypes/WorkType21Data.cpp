#include "worktypes/WorkType21Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/JoinedWorkTypeSetBody.h"
#include "worktypes/WorkType21Set.h"

// The work number only joins the two tables; it is not part of what a rule says.
DBI_DEFINE_COLUMNS(CPbzWorkType21Data, nullptr, nullptr, PBZ_WORKTYPE21_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType21Data)

CPbzWorkType21Data::CPbzWorkType21Data(const CString& strArticle) : CPbzWorkType21Data()
{
    m_strArticle = strArticle;
}

// The work type's recordsets, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType21ASet>;
template class CPbzAdaptWorkTypeSet<CPbzWorkType21BSet>;
template class CPbzJoinedWorkTypeSet<CPbzAdaptWorkType21ASet, CPbzAdaptWorkType21BSet, CPbzWorkType21Data>;
