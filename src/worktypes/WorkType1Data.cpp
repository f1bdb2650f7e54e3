/*
 * Defines the combined record of work type 1 and instantiates the recordsets that deliver it.
 */
#include "worktypes/WorkType1Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/JoinedWorkTypeSetBody.h"
#include "worktypes/WorkType1Set.h"

// Both names are null because the record has no table of its own: it pairs a WorkType1A row with a
// WorkType1B row.
DBI_DEFINE_COLUMNS(CPbzWorkType1Data, nullptr, nullptr, PBZ_WORKTYPE1_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType1Data)

CPbzWorkType1Data::CPbzWorkType1Data(const CString& strArticle, const long& lWorkNumber) : CPbzWorkType1Data()
{
    m_strArticle = strArticle;
    m_lWorkNumber = lWorkNumber;
}

// The work type's recordsets, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType1ASet>;
template class CPbzAdaptWorkTypeSet<CPbzWorkType1BSet>;
// The header declares this extern, so other units rely on the instantiation here.
template class CPbzJoinedWorkTypeSet<CPbzAdaptWorkType1ASet, CPbzAdaptWorkType1BSet, CPbzWorkType1Data>;
