/*
 * Ties table WorkType21B to its record class, whose key is the work number shared with
 * WorkType21A.
 */
#include "worktypes/WorkType21BData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CPbzWorkType21BData, L"PBZ", L"WorkType21B", PBZ_WORKTYPE21B_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType21BData)

CPbzWorkType21BData::CPbzWorkType21BData(const long& lWorkNumber) : CPbzWorkType21BData()
{
    m_lWorkNumber = lWorkNumber;
}
