/*
 * Compiles the joined record of work type 16 together with the A, B and joined recordsets that
 * deliver it.
 */
#include "worktypes/WorkType16Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/JoinedWorkTypeSetBody.h"
#include "worktypes/WorkType16Set.h"

// Both names are null because the record has no table of its own; its values come from an A row
// and a B row.
DBI_DEFINE_COLUMNS(CPbzWorkType16Data, nullptr, nullptr, PBZ_WORKTYPE16_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType16Data)

CPbzWorkType16Data::CPbzWorkType16Data(const long& lOpeningDirection, const CString& strReferencPoint,
                                       const long& lWorkNumber)
    : CPbzWorkType16Data()
{
    m_lOpeningDirection = lOpeningDirection;
    m_strReferencPoint = strReferencPoint;
    m_lWorkNumber = lWorkNumber;
}

// The work type's recordsets, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType16ASet>;
template class CPbzAdaptWorkTypeSet<CPbzWorkType16BSet>;
template class CPbzJoinedWorkTypeSet<CPbzAdaptWorkType16ASet, CPbzAdaptWorkType16BSet, CPbzWorkType16Data>;
