#include "worktypes/WorkType11Data.h"

// The work number only joins the two tables; the dump leaves it out.
DBI_DEFINE_COLUMNS(CPbzWorkType11Data, nullptr, nullptr, PBZ_WORKTYPE11_COLUMNS,
                   {L"Article", L"System"})

CPbzWorkType11Data::CPbzWorkType11Data(const CString& strArticle, const long& lSystem) : CPbzWorkType11Data()
{
    m_strArticle = strArticle;
    m_lSystem = lSystem;
}
