/*
 * Binds the one-table record of work type 14 to its table, builds it from the values passed and
 * instantiates the switching recordset.
 */
#include "worktypes/WorkType14Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/WorkType14Set.h"

DBI_DEFINE_COLUMNS(CPbzWorkType14Data, L"PBZ", L"WorkType14", PBZ_WORKTYPE14_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType14Data)

CPbzWorkType14Data::CPbzWorkType14Data(const CString& strArticle, const double& dInstallationType,
                                       const long& lMacro, const CString& strMass1, const CString& strMass2,
                                       const long& lPBZUseCaseID, const CString& strReferencPoint,
                                       const long& lSystem, const long& lTableNumber)
    : CPbzWorkType14Data()
{
    m_strArticle = strArticle;
    // A double here, where work types 10 to 12 take a long: an integer argument converts
    // implicitly, and a fraction such as 2.5 reaches the constructor uncut.
    m_dInstallationType = dInstallationType;
    m_lMacro = lMacro;
    // Both measures are texts, so swapping them still compiles.
    m_strMass1 = strMass1;
    m_strMass2 = strMass2;
    m_lPBZUseCaseID = lPBZUseCaseID;
    m_strReferencPoint = strReferencPoint;
    m_lSystem = lSystem;
    m_lTableNumber = lTableNumber;
}

// The work type's switching recordset, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType14Set>;
