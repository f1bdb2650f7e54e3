/*
 * Compiles the column code of the WorkType1A record and the constructor that fills its key
 * columns.
 */
#include "worktypes/WorkType1AData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CPbzWorkType1AData, L"PBZ", L"WorkType1A", PBZ_WORKTYPE1A_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType1AData)

CPbzWorkType1AData::CPbzWorkType1AData(const CString& strArticle, const CString& strMass1, const CString& strMass2,
                                       const long& lOpeningDirection, const long& lSystem, const long& lWorkNumber)
    : CPbzWorkType1AData()
{
    // Type and Type2 are no keys, so they stay 0 and empty until set separately.
    m_strArticle = strArticle;
    m_strMass1 = strMass1;
    m_strMass2 = strMass2;
    m_lOpeningDirection = lOpeningDirection;
    m_lSystem = lSystem;
    m_lWorkNumber = lWorkNumber;
}
