#include "worktypes/WorkType24Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/WorkType24Set.h"

DBI_DEFINE_COLUMNS(CPbzWorkType24Data, L"PBZ", L"WorkType24", PBZ_WORKTYPE24_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType24Data)

CPbzWorkType24Data::CPbzWorkType24Data(const long& lLfdNr) : CPbzWorkType24Data()
{
    m_lLfdNr = lLfdNr;
}

// The work type's switching recordset, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType24Set>;
