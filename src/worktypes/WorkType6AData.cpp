/*
 * Ties the rule part of work type 6 to its table and builds records from key values.
 */
#include "worktypes/WorkType6AData.h"

#include "dbi/RecordColumnsBody.h"

// Position is bracketed in this list although the column list leaves it plain, while System is
// bracketed in both.
DBI_DEFINE_COLUMNS(CPbzWorkType6AData, L"PBZ", L"WorkType6A", PBZ_WORKTYPE6A_COLUMNS,
                   {},
                   {L"Article", L"Macro", L"Mass2", L"PBZUseCaseID", L"[Position]", L"ProfileFaceFitted",
                    L"ReferencPoint", L"[System]", L"TableNumber", L"WorkNumber"})
DBI_RECORD_TEMPLATES(CPbzWorkType6AData)

CPbzWorkType6AData::CPbzWorkType6AData(const CString& strArticle, const double& dMacro, const CString& strMass2,
                                       const long& lPBZUseCaseID, const double& dPosition,
                                       const long& lProfileFaceFitted, const CString& strReferencPoint,
                                       const double& dSystem, const double& dTableNumber, const long& lWorkNumber)
    : CPbzWorkType6AData()
{
    // The double members are part of the key and compare exactly: a Position computed as 0.1 + 0.2
    // does not match a stored 0.3.
    m_strArticle = strArticle;
    m_dMacro = dMacro;
    m_strMass2 = strMass2;
    m_lPBZUseCaseID = lPBZUseCaseID;
    m_dPosition = dPosition;
    m_lProfileFaceFitted = lProfileFaceFitted;
    m_strReferencPoint = strReferencPoint;
    m_dSystem = dSystem;
    m_dTableNumber = dTableNumber;
    m_lWorkNumber = lWorkNumber;
}
