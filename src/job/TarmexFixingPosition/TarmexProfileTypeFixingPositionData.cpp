#include "job/TarmexFixingPosition/TarmexProfileTypeFixingPositionData.h"

CTarmexProfileTypeFixingPositionData::CTarmexProfileTypeFixingPositionData(const CString& strArticle,
                                                                           const long& lProfileTypeID)
{
    Init();
    m_strArticle = strArticle;
    m_lProfileTypeID = lProfileTypeID;
}

const CDbiRecordColumns<CTarmexProfileTypeFixingPositionData>& CTarmexProfileTypeFixingPositionData::GetColumns()
{
    using R = CTarmexProfileTypeFixingPositionData;
    static const CDbiRecordColumns<R> s_columns(
        L"ProfileTypeFixingPosition",
        {DBI_TEXT(R, Article).Key(), DBI_LONG(R, HelpPosition), DBI_LONG(R, MasterPosition),
         DBI_LONG(R, ProfileTypeID).Key(), DBI_TEXT(R, ProfileTypeName)});
    return s_columns;
}
