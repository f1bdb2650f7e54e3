/*
 * Defines the article half of a work type 4 rule; its two-value constructor also builds the search
 * key for CPbzWorkType4ASet::FindData.
 */
#include "worktypes/WorkType4AData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CPbzWorkType4AData, L"PBZ", L"WorkType4A", PBZ_WORKTYPE4A_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType4AData)

CPbzWorkType4AData::CPbzWorkType4AData(const CString& strArticle, const long& lWorkNumber) : CPbzWorkType4AData()
{
    m_strArticle = strArticle;
    m_lWorkNumber = lWorkNumber;
}
