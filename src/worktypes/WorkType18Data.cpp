/*
 * Compiles the joined record of work type 18 together with the A, B and joined recordsets that
 * deliver it.
 */
#include "worktypes/WorkType18Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/JoinedWorkTypeSetBody.h"
#include "worktypes/WorkType18Set.h"

// No database or table name, since the pair is read through the two table recordsets.
DBI_DEFINE_COLUMNS(CPbzWorkType18Data, nullptr, nullptr, PBZ_WORKTYPE18_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType18Data)

CPbzWorkType18Data::CPbzWorkType18Data(const CString& strArticle, const long& lSystem,
                                       const long& lWorkNumber)
    : CPbzWorkType18Data()
{
    m_strArticle = strArticle;
    m_lSystem = lSystem;
    // WorkNumber is no key: records differing only in it compare equal.
    m_lWorkNumber = lWorkNumber;
}

// The work type's recordsets, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType18ASet>;
template class CPbzAdaptWorkTypeSet<CPbzWorkType18BSet>;
template class CPbzJoinedWorkTypeSet<CPbzAdaptWorkType18ASet, CPbzAdaptWorkType18BSet, CPbzWorkType18Data>;
