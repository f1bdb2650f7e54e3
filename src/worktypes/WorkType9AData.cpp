#include "worktypes/WorkType9AData.h"

const CDbiRecordColumns<CPbzWorkType9AData>& CPbzWorkType9AData::GetColumns()
{
    using R = CPbzWorkType9AData;
    static const CDbiRecordColumns<R> s_columns(L"WorkType9A", {
        DBI_TEXT(R, Article).Key(),
        DBI_LONG(R, WorkNumber).Key(),
    });
    return s_columns;
}

CPbzWorkType9AData::CPbzWorkType9AData(const CString& strArticle, const long& lWorkNumber) : CPbzWorkType9AData()
{
    m_strArticle = strArticle;
    m_lWorkNumber = lWorkNumber;
}
