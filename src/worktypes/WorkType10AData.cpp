/*
 * Binds the article record of work type 10 to its table; the two-value constructor builds the key
 * that FindData seeks.
 */
#include "worktypes/WorkType10AData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CPbzWorkType10AData, L"PBZ", L"WorkType10A", PBZ_WORKTYPE10A_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType10AData)

CPbzWorkType10AData::CPbzWorkType10AData(const CString& strArticle, const long& lWorkNumber) : CPbzWorkType10AData()
{
    m_strArticle = strArticle;
    m_lWorkNumber = lWorkNumber;
}
