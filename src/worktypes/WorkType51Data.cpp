#include "worktypes/WorkType51Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/WorkType51Set.h"

DBI_DEFINE_COLUMNS(CPbzWorkType51Data, L"PBZ", L"WorkType51", PBZ_WORKTYPE51_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType51Data)

CPbzWorkType51Data::CPbzWorkType51Data(const long& lLfdNr) : CPbzWorkType51Data()
{
    m_lLfdNr = lLfdNr;
}

// The work type's switching recordset, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType51Set>;
