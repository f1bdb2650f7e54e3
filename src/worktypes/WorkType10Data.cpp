/*
 * Defines the joined record of work type 10 and instantiates the recordsets that deliver it.
 */
#include "worktypes/WorkType10Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/JoinedWorkTypeSetBody.h"
#include "worktypes/WorkType10Set.h"

// Database and table are null because the record is put together from two tables and has none of
// its own.
DBI_DEFINE_COLUMNS(CPbzWorkType10Data, nullptr, nullptr, PBZ_WORKTYPE10_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType10Data)

CPbzWorkType10Data::CPbzWorkType10Data(const CString& strArticle) : CPbzWorkType10Data()
{
    m_strArticle = strArticle;
}

// The work type's recordsets, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType10ASet>;
template class CPbzAdaptWorkTypeSet<CPbzWorkType10BSet>;
template class CPbzJoinedWorkTypeSet<CPbzAdaptWorkType10ASet, CPbzAdaptWorkType10BSet, CPbzWorkType10Data>;
