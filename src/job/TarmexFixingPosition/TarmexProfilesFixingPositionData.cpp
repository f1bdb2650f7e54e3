/*
 * Defines the record's constructor and the column code generated from the header's list.
 */
#include "job/TarmexFixingPosition/TarmexProfilesFixingPositionData.h"

#include "dbi/RecordColumnsBody.h"

CTarmexProfilesFixingPositionData::CTarmexProfilesFixingPositionData(const CString& strArticle)
{
    // The initial state goes in first.
    Init();
    m_strArticle = strArticle;
}

DBI_DEFINE_COLUMNS(CTarmexProfilesFixingPositionData, nullptr, nullptr, TARMEX_PROFILES_FIXING_POSITION_COLUMNS)
DBI_RECORD_TEMPLATES(CTarmexProfilesFixingPositionData)
