#include "job/TarmexFixingPosition/TarmexProfilesFixingPositionData.h"

CTarmexProfilesFixingPositionData::CTarmexProfilesFixingPositionData(const CString& strArticle)
{
    Init();
    m_strArticle = strArticle;
}

const CDbiRecordColumns<CTarmexProfilesFixingPositionData>& CTarmexProfilesFixingPositionData::GetColumns()
{
    using R = CTarmexProfilesFixingPositionData;
    static const CDbiRecordColumns<R> s_columns(
        nullptr, {DBI_TEXT(R, Article).Key(), DBI_DOUBLE(R, HelpPosition), DBI_DOUBLE(R, MasterPosition)});
    return s_columns;
}
