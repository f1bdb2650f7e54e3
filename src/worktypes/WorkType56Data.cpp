#include "worktypes/WorkType56Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/WorkType56Set.h"

DBI_DEFINE_COLUMNS(CPbzWorkType56Data, L"PBZ", L"WorkType56", PBZ_WORKTYPE56_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType56Data)

CPbzWorkType56Data::CPbzWorkType56Data(const long& lLfdNr) : CPbzWorkType56Data()
{
    m_lLfdNr = lLfdNr;
}

// The work type's switching recordset, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType56Set>;
