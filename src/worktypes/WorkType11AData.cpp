/*
 * Binds the article record of work type 11 to its table and builds it from its key values.
 */
#include "worktypes/WorkType11AData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CPbzWorkType11AData, L"PBZ", L"WorkType11A", PBZ_WORKTYPE11A_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType11AData)

CPbzWorkType11AData::CPbzWorkType11AData(const CString& strArticle, const CString& strMass3,
                                         const long& lSystem, const long& lWorkNumber)
    : CPbzWorkType11AData()
{
    m_strArticle = strArticle;
    // Mass3 belongs to the key but Mass4 does not, so Mass4 stays empty here.
    m_strMass3 = strMass3;
    m_lSystem = lSystem;
    m_lWorkNumber = lWorkNumber;
}
