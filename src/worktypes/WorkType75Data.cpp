/*
 * Binds the record of work type 75 to its table and builds a record from its ten key values, for
 * instance as a find key.
 */
#include "worktypes/WorkType75Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/WorkType75Set.h"

DBI_DEFINE_COLUMNS(CPbzWorkType75Data, L"PBZ", L"WorkType75", PBZ_WORKTYPE75_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType75Data)

CPbzWorkType75Data::CPbzWorkType75Data(const CString& strArticle, const long& lMacro, const CString& strMass1,
                                       const CString& strMass2, const CString& strMass3,
                                       const CString& strMass4, const long& lPBZUseCaseID,
                                       const CString& strReferencPoint, const long& lSystem,
                                       const long& lTableNumber)
    : CPbzWorkType75Data()
{
    // The delegated default constructor has already run Init(), so Mass5 to Mass12, which are no
    // part of the key, are empty texts here and stay so.
    m_strArticle = strArticle;
    m_lMacro = lMacro;
    m_strMass1 = strMass1;
    m_strMass2 = strMass2;
    m_strMass3 = strMass3;
    m_strMass4 = strMass4;
    m_lPBZUseCaseID = lPBZUseCaseID;
    m_strReferencPoint = strReferencPoint;
    m_lSystem = lSystem;
    m_lTableNumber = lTableNumber;
}

// The work type's switching recordset, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType75Set>;
