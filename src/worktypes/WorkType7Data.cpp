#include "worktypes/WorkType7Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/WorkType7Set.h"

DBI_DEFINE_COLUMNS(CPbzWorkType7Data, L"PBZ", L"WorkType7", PBZ_WORKTYPE7_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType7Data)

CPbzWorkType7Data::CPbzWorkType7Data(const long& lLfdNr) : CPbzWorkType7Data()
{
    m_lLfdNr = lLfdNr;
}

// The work type's switching recordset, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType7Set>;
