#include "rulesdb/PbzCleatsData.h"

CPbzCleatsData::CPbzCleatsData(const CString& strArticle, const CString& strParameter, const CString& strValue)
{
    Init();
    m_strArticle = strArticle;
    m_strParameter = strParameter;
    m_strValue = strValue;
}

const CDbiRecordColumns<CPbzCleatsData>& CPbzCleatsData::GetColumns()
{
    using R = CPbzCleatsData;
    static const CDbiRecordColumns<R> s_columns(
        L"CleatsData", {DBI_TEXT(R, Article).Key(), DBI_TEXT(R, Parameter).Key().Bracketed(),
                        DBI_TEXT(R, Value).Key().Bracketed()});
    return s_columns;
}
