/*
 * Ties the article part of work type 5 to its table; the key constructor leaves Type at 0.
 */
#include "worktypes/WorkType5AData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CPbzWorkType5AData, L"PBZ", L"WorkType5A", PBZ_WORKTYPE5A_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType5AData)

CPbzWorkType5AData::CPbzWorkType5AData(const CString& strArticle, const long& lWorkNumber) : CPbzWorkType5AData()
{
    m_strArticle = strArticle;
    m_lWorkNumber = lWorkNumber;
}
