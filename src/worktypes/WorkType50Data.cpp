/*
 * Ties the record of work type 50 to its table through the column list, and compiles here the
 * switching recordset that the set header declares extern.
 */
#include "worktypes/WorkType50Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/WorkType50Set.h"

DBI_DEFINE_COLUMNS(CPbzWorkType50Data, L"PBZ", L"WorkType50", PBZ_WORKTYPE50_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType50Data)

CPbzWorkType50Data::CPbzWorkType50Data(const CString& strArticle, const long& lMacro,
                                       const long& lPBZUseCaseID, const CString& strReferencPoint,
                                       const long& lSystem, const long& lTableNumber)
    : CPbzWorkType50Data()
{
    // Init() has already run through the delegated constructor, so the measures, which are not
    // parameters, hold their defaults.
    m_strArticle = strArticle;
    m_lMacro = lMacro;
    m_lPBZUseCaseID = lPBZUseCaseID;
    m_strReferencPoint = strReferencPoint;
    m_lSystem = lSystem;
    m_lTableNumber = lTableNumber;
}

// The work type's switching recordset, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType50Set>;
