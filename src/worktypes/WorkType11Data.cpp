#include "worktypes/WorkType11Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/JoinedWorkTypeSetBody.h"
#include "worktypes/WorkType11Set.h"

// The work number only joins the two tables; the dump leaves it out.
DBI_DEFINE_COLUMNS(CPbzWorkType11Data, nullptr, nullptr, PBZ_WORKTYPE11_COLUMNS,
                   {L"Article", L"System"})
DBI_RECORD_TEMPLATES(CPbzWorkType11Data)

CPbzWorkType11Data::CPbzWorkType11Data(const CString& strArticle, const long& lSystem) : CPbzWorkType11Data()
{
    m_strArticle = strArticle;
    m_lSystem = lSystem;
}

// The work type's recordsets, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType11ASet>;
template class CPbzAdaptWorkTypeSet<CPbzWorkType11BSet>;
template class CPbzJoinedWorkTypeSet<CPbzAdaptWorkType11ASet, CPbzAdaptWorkType11BSet, CPbzWorkType11Data>;
