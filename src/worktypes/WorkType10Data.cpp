#include "worktypes/WorkType10Data.h"

DBI_DEFINE_COLUMNS(CPbzWorkType10Data, nullptr, nullptr, PBZ_WORKTYPE10_COLUMNS)

CPbzWorkType10Data::CPbzWorkType10Data(const CString& strArticle) : CPbzWorkType10Data()
{
    m_strArticle = strArticle;
}
