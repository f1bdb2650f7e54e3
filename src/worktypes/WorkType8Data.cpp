/*
 * Binds the record of work type 8 to its table and builds a record from its ten identifying
 * values, for instance as a find key.
 */
#include "worktypes/WorkType8Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/WorkType8Set.h"

DBI_DEFINE_COLUMNS(CPbzWorkType8Data, L"PBZ", L"WorkType8", PBZ_WORKTYPE8_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType8Data)

CPbzWorkType8Data::CPbzWorkType8Data(const CString& strArticle, const long& lInstallationType, const long& lMacro,
                                     const CString& strMass1, const CString& strMass2, const CString& strMass3,
                                     const long& lProfileFaceFitted, const CString& strReferencPoint,
                                     const long& lSystem, const long& lTableNumber)
    : CPbzWorkType8Data()
{
    // Init() has already run through the delegated constructor; the assignments must follow it.
    // Mass4 to Mass12 are not passed in and stay empty texts.
    m_strArticle = strArticle;
    m_lInstallationType = lInstallationType;
    m_lMacro = lMacro;
    m_strMass1 = strMass1;
    m_strMass2 = strMass2;
    m_strMass3 = strMass3;
    m_lProfileFaceFitted = lProfileFaceFitted;
    m_strReferencPoint = strReferencPoint;
    m_lSystem = lSystem;
    m_lTableNumber = lTableNumber;
}

// The work type's switching recordset, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType8Set>;
