#include "job/TarmexFixingPosition/TarmexFlatPosData.h"

CTarmexFlatPosData::CTarmexFlatPosData(const CString& strArticleNr)
{
    Init();
    m_strArticleNr = strArticleNr;
}

const CDbiRecordColumns<CTarmexFlatPosData>& CTarmexFlatPosData::GetColumns()
{
    using R = CTarmexFlatPosData;
    static const CDbiRecordColumns<R> s_columns(
        L"TarmexFlatPos", {DBI_TEXT(R, ArticleNr).Key(), DBI_LONG(R, Flat1), DBI_LONG(R, Flat2)});
    return s_columns;
}
