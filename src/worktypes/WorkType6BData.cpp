/*
 * Binds the B record of work type 6 to its table and builds find keys.
 */
#include "worktypes/WorkType6BData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CPbzWorkType6BData, L"PBZ", L"WorkType6B", PBZ_WORKTYPE6B_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType6BData)

CPbzWorkType6BData::CPbzWorkType6BData(const long& lWorkNumber) : CPbzWorkType6BData()
{
    m_lWorkNumber = lWorkNumber;
}
