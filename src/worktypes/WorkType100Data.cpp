#include "worktypes/WorkType100Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/WorkType100Set.h"

DBI_DEFINE_COLUMNS(CPbzWorkType100Data, L"PBZ", L"WorkType100", PBZ_WORKTYPE100_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType100Data)

CPbzWorkType100Data::CPbzWorkType100Data(const long& lLfdNr) : CPbzWorkType100Data()
{
    m_lLfdNr = lLfdNr;
}

// The work type's switching recordset, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType100Set>;
