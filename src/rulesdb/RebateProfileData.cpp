#include "rulesdb/RebateProfileData.h"

CRebateProfileData::CRebateProfileData(const CString& strArticle, const CString& strOpeningDirection)
{
    Init();
    m_strArticle = strArticle;
    m_strOpeningDirection = strOpeningDirection;
}

const CDbiRecordColumns<CRebateProfileData>& CRebateProfileData::GetColumns()
{
    using R = CRebateProfileData;
    static const CDbiRecordColumns<R> s_columns(
        L"RebateProfileData",
        {DBI_TEXT(R, Article).Key(), DBI_TEXT(R, BackWidthVisible), DBI_TEXT(R, FrontWidthVisible),
         DBI_TEXT(R, LengthOffset), DBI_TEXT(R, OpeningDirection).Key(), DBI_TEXT(R, PBZDepth),
         DBI_TEXT(R, WeltOuter), DBI_TEXT(R, PBZWorkDistance), DBI_LONG(R, Working)});
    return s_columns;
}
