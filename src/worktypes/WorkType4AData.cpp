#include "worktypes/WorkType4AData.h"

const CDbiRecordColumns<CPbzWorkType4AData>& CPbzWorkType4AData::GetColumns()
{
    using R = CPbzWorkType4AData;
    static const CDbiRecordColumns<R> s_columns(L"WorkType4A", {
        DBI_TEXT(R, Article).Key(),
        DBI_LONG(R, Type).Bracketed(),
        DBI_LONG(R, WorkNumber).Key(),
    });
    return s_columns;
}

CPbzWorkType4AData::CPbzWorkType4AData(const CString& strArticle, const long& lWorkNumber) : CPbzWorkType4AData()
{
    m_strArticle = strArticle;
    m_lWorkNumber = lWorkNumber;
}
