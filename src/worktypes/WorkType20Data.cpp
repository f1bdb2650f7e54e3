/*
 * Ties the columns of table WorkType20 to its record class, builds records from the identifying
 * values and instantiates the switching recordset that users open.
 */
#include "worktypes/WorkType20Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/WorkType20Set.h"

DBI_DEFINE_COLUMNS(CPbzWorkType20Data, L"PBZ", L"WorkType20", PBZ_WORKTYPE20_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType20Data)

CPbzWorkType20Data::CPbzWorkType20Data(const CString& strArticle, const double& dInstallationType,
                                       const long& lMacro, const CString& strMass1,
                                       const long& lOpeningDirection, const long& lPBZUseCaseID,
                                       const long& lProfileFaceFitted, const CString& strReferencPoint,
                                       const long& lSystem, const long& lTableNumber)
    : CPbzWorkType20Data()
{
    // Ten of the columns make up the key; Type and the measures other than Mass1 stay as Init()
    // left them.
    m_strArticle = strArticle;
    // A double here, unlike the long of work type 23, so 2 is held as 2.0.
    m_dInstallationType = dInstallationType;
    m_lMacro = lMacro;
    // The only measure in the key.
    m_strMass1 = strMass1;
    m_lOpeningDirection = lOpeningDirection;
    m_lPBZUseCaseID = lPBZUseCaseID;
    m_lProfileFaceFitted = lProfileFaceFitted;
    m_strReferencPoint = strReferencPoint;
    m_lSystem = lSystem;
    m_lTableNumber = lTableNumber;
}

// The work type's switching recordset, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType20Set>;
