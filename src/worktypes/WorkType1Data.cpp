#include "worktypes/WorkType1Data.h"

DBI_DEFINE_COLUMNS(CPbzWorkType1Data, nullptr, nullptr, PBZ_WORKTYPE1_COLUMNS)

CPbzWorkType1Data::CPbzWorkType1Data(const CString& strArticle, const long& lWorkNumber) : CPbzWorkType1Data()
{
    m_strArticle = strArticle;
    m_lWorkNumber = lWorkNumber;
}
