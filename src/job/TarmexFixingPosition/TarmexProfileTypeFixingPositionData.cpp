/*
 * Builds a row from an article and a profile type, and binds its columns to table
 * ProfileTypeFixingPosition.
 */
#include "job/TarmexFixingPosition/TarmexProfileTypeFixingPositionData.h"

#include "dbi/RecordColumnsBody.h"

CTarmexProfileTypeFixingPositionData::CTarmexProfileTypeFixingPositionData(const CString& strArticle,
                                                                           const long& lProfileTypeID)
{
    // Init must come first, or it would reset the two values assigned below.
    Init();
    m_strArticle = strArticle;
    m_lProfileTypeID = lProfileTypeID;
}

DBI_DEFINE_COLUMNS(CTarmexProfileTypeFixingPositionData, L"PBZ", L"ProfileTypeFixingPosition",
                   TARMEX_PROFILE_TYPE_FIXING_POSITION_COLUMNS)
DBI_RECORD_TEMPLATES(CTarmexProfileTypeFixingPositionData)
