/*
 * Ties the columns of table WorkType21A to its record class and builds records from the key, which
 * is every column but Type.
 */
#include "worktypes/WorkType21AData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CPbzWorkType21AData, L"PBZ", L"WorkType21A", PBZ_WORKTYPE21A_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType21AData)

CPbzWorkType21AData::CPbzWorkType21AData(const CString& strArticle, const double& dInstallationType,
                                         const double& dMacro, const double& dPBZUseCaseID,
                                         const CString& strReferencPoint, const double& dTableNumber,
                                         const long& lWorkNumber)
    : CPbzWorkType21AData()
{
    m_strArticle = strArticle;
    // The key compares this and the other three selectors as doubles; the combined record
    // CPbzWorkType21Data holds them as whole numbers.
    m_dInstallationType = dInstallationType;
    m_dMacro = dMacro;
    m_dPBZUseCaseID = dPBZUseCaseID;
    m_strReferencPoint = strReferencPoint;
    m_dTableNumber = dTableNumber;
    // Links the row to its WorkType21B rows.
    m_lWorkNumber = lWorkNumber;
}
