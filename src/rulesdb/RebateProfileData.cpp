/*
 * Constructs a rebate row from its two key texts and ties the class to its table.
 */
#include "rulesdb/RebateProfileData.h"

#include "dbi/RecordColumnsBody.h"

CRebateProfileData::CRebateProfileData(const CString& strArticle, const CString& strOpeningDirection)
{
    // Must precede the assignments, which it would reset.
    Init();
    m_strArticle = strArticle;
    m_strOpeningDirection = strOpeningDirection;
}

DBI_DEFINE_COLUMNS(CRebateProfileData, L"PBZ", L"RebateProfileData", REBATE_PROFILE_COLUMNS)
DBI_RECORD_TEMPLATES(CRebateProfileData)
