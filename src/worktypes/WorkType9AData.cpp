/*
 * Binds the A record of work type 9 to its table; its two key columns are the whole record.
 */
#include "worktypes/WorkType9AData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CPbzWorkType9AData, L"PBZ", L"WorkType9A", PBZ_WORKTYPE9A_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType9AData)

CPbzWorkType9AData::CPbzWorkType9AData(const CString& strArticle, const long& lWorkNumber) : CPbzWorkType9AData()
{
    m_strArticle = strArticle;
    m_lWorkNumber = lWorkNumber;
}
