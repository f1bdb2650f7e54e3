#include "worktypes/WorkType21Data.h"

// The work number only joins the two tables; it is not part of what a rule says.
DBI_DEFINE_COLUMNS(CPbzWorkType21Data, nullptr, nullptr, PBZ_WORKTYPE21_COLUMNS)

CPbzWorkType21Data::CPbzWorkType21Data(const CString& strArticle) : CPbzWorkType21Data()
{
    m_strArticle = strArticle;
}
