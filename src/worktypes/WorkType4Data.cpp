#include "worktypes/WorkType4Data.h"

// Declared in the order of the dump: the members in their order, the measures in numeric order.
DBI_DEFINE_COLUMNS(CPbzWorkType4Data, nullptr, nullptr, PBZ_WORKTYPE4_COLUMNS)

CPbzWorkType4Data::CPbzWorkType4Data(const CString& strArticle) : CPbzWorkType4Data()
{
    m_strArticle = strArticle;
}
