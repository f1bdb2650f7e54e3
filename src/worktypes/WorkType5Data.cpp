#include "worktypes/WorkType5Data.h"

// Declared in the order of the dump: the members in their order, the measures in numeric order.
DBI_DEFINE_COLUMNS(CPbzWorkType5Data, nullptr, nullptr, PBZ_WORKTYPE5_COLUMNS)

CPbzWorkType5Data::CPbzWorkType5Data(const CString& strArticle) : CPbzWorkType5Data()
{
    m_strArticle = strArticle;
}
