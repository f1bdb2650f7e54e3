#include "worktypes/WorkType10AData.h"

const CDbiRecordColumns<CPbzWorkType10AData>& CPbzWorkType10AData::GetColumns()
{
    using R = CPbzWorkType10AData;
    static const CDbiRecordColumns<R> s_columns(L"WorkType10A", {
        DBI_TEXT(R, Article).Key(),
        DBI_LONG(R, WorkNumber).Key(),
    });
    return s_columns;
}

CPbzWorkType10AData::CPbzWorkType10AData(const CString& strArticle, const long& lWorkNumber) : CPbzWorkType10AData()
{
    m_strArticle = strArticle;
    m_lWorkNumber = lWorkNumber;
}
