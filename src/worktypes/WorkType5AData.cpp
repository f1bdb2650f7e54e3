#include "worktypes/WorkType5AData.h"

const CDbiRecordColumns<CPbzWorkType5AData>& CPbzWorkType5AData::GetColumns()
{
    using R = CPbzWorkType5AData;
    static const CDbiRecordColumns<R> s_columns(L"WorkType5A", {
        DBI_TEXT(R, Article).Key(),
        DBI_LONG(R, Type).Bracketed(),
        DBI_LONG(R, WorkNumber).Key(),
    });
    return s_columns;
}

CPbzWorkType5AData::CPbzWorkType5AData(const CString& strArticle, const long& lWorkNumber) : CPbzWorkType5AData()
{
    m_strArticle = strArticle;
    m_lWorkNumber = lWorkNumber;
}
