#include "worktypes/WorkType9Data.h"

// The work number only joins the two tables; it is not part of what a rule says.
DBI_DEFINE_COLUMNS(CPbzWorkType9Data, nullptr, nullptr, PBZ_WORKTYPE9_COLUMNS)

CPbzWorkType9Data::CPbzWorkType9Data(const CString& strArticle) : CPbzWorkType9Data()
{
    m_strArticle = strArticle;
}
