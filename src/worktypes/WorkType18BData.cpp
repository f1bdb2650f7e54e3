/*
 * Compiles the column code of the WorkType18B record and its constructor by running number.
 */
#include "worktypes/WorkType18BData.h"

#include "dbi/RecordColumnsBody.h"

// LfdNr is the one key here; WorkNumber only links to the A rows.
DBI_DEFINE_COLUMNS(CPbzWorkType18BData, L"PBZ", L"WorkType18B", PBZ_WORKTYPE18B_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType18BData)

CPbzWorkType18BData::CPbzWorkType18BData(const long& lLfdNr) : CPbzWorkType18BData()
{
    m_lLfdNr = lLfdNr;
}
