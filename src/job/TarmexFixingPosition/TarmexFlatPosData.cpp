/*
 * Builds a row from its article number and binds its columns to the table.
 */
#include "job/TarmexFixingPosition/TarmexFlatPosData.h"

#include "dbi/RecordColumnsBody.h"

CTarmexFlatPosData::CTarmexFlatPosData(const CString& strArticleNr)
{
    Init();
    m_strArticleNr = strArticleNr;
}

DBI_DEFINE_COLUMNS(CTarmexFlatPosData, L"PBZ", L"TarmexFlatPos", TARMEX_FLAT_POS_COLUMNS)
DBI_RECORD_TEMPLATES(CTarmexFlatPosData)
