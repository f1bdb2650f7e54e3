/*
 * Builds a cleat row from its three texts and binds the class's columns to table CleatsData of
 * database GeneralWorking.
 */
#include "rulesdb/PbzCleatsData.h"

#include "dbi/RecordColumnsBody.h"

CPbzCleatsData::CPbzCleatsData(const CString& strArticle, const CString& strParameter, const CString& strValue)
{
    Init();
    m_strArticle = strArticle;
    m_strParameter = strParameter;
    m_strValue = strValue;
}

DBI_DEFINE_COLUMNS(CPbzCleatsData, L"GeneralWorking", L"CleatsData", PBZ_CLEATS_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzCleatsData)
