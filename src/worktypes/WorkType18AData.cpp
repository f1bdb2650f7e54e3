#include "worktypes/WorkType18AData.h"

DBI_DEFINE_COLUMNS(CPbzWorkType18AData, L"PBZ", L"WorkType18A", PBZ_WORKTYPE18A_COLUMNS,
                   {},
                   {L"Article", L"[System]", L"WorkNumber"})

CPbzWorkType18AData::CPbzWorkType18AData(const CString& strArticle, const long& lSystem,
                                         const long& lWorkNumber)
    : CPbzWorkType18AData()
{
    m_strArticle = strArticle;
    m_lSystem = lSystem;
    m_lWorkNumber = lWorkNumber;
}
