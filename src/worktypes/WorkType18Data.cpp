#include "worktypes/WorkType18Data.h"

DBI_DEFINE_COLUMNS(CPbzWorkType18Data, nullptr, nullptr, PBZ_WORKTYPE18_COLUMNS)

CPbzWorkType18Data::CPbzWorkType18Data(const CString& strArticle, const long& lSystem,
                                       const long& lWorkNumber)
    : CPbzWorkType18Data()
{
    m_strArticle = strArticle;
    m_lSystem = lSystem;
    m_lWorkNumber = lWorkNumber;
}
