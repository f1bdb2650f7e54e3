/*
 * Compiles the column code of the WorkType16A record and the constructor that fills its four key
 * columns.
 */
#include "worktypes/WorkType16AData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CPbzWorkType16AData, L"PBZ", L"WorkType16A", PBZ_WORKTYPE16A_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType16AData)

CPbzWorkType16AData::CPbzWorkType16AData(const CString& strArticle, const CString& strProfile,
                                         const long& lSystem, const long& lWorkNumber)
    : CPbzWorkType16AData()
{
    // InstallationType is no key, so it stays the empty text Init() left.
    m_strArticle = strArticle;
    m_strProfile = strProfile;
    m_lSystem = lSystem;
    m_lWorkNumber = lWorkNumber;
}
