#include "worktypes/WorkType18AData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CPbzWorkType18AData, L"PBZ", L"WorkType18A", PBZ_WORKTYPE18A_COLUMNS,
                   {},
                   // The find by key takes the work number as well: the backups seek one row, not one article.
                   {L"Article", L"[System]", L"WorkNumber"})
DBI_RECORD_TEMPLATES(CPbzWorkType18AData)

CPbzWorkType18AData::CPbzWorkType18AData(const CString& strArticle, const long& lSystem,
                                         const long& lWorkNumber)
    : CPbzWorkType18AData()
{
    m_strArticle = strArticle;
    m_lSystem = lSystem;
    m_lWorkNumber = lWorkNumber;
}
