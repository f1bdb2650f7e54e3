/*
 * Ties the working part of work type 5 to its table and builds records from key values.
 */
#include "worktypes/WorkType5BData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CPbzWorkType5BData, L"PBZ", L"WorkType5B", PBZ_WORKTYPE5B_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType5BData)

CPbzWorkType5BData::CPbzWorkType5BData(const long& lMacro, const CString& strMass1, const long& lPBZUseCaseID,
                                       const long& lProfileFaceFitted, const CString& strReferencPoint,
                                       const long& lSystem, const long& lTableNumber, const long& lWorkNumber)
    : CPbzWorkType5BData()
{
    // System, TableNumber and WorkNumber are neighbouring long parameters, so a call that swaps
    // them still compiles but names a different key.
    m_lMacro = lMacro;
    m_strMass1 = strMass1;
    m_lPBZUseCaseID = lPBZUseCaseID;
    m_lProfileFaceFitted = lProfileFaceFitted;
    m_strReferencPoint = strReferencPoint;
    m_lSystem = lSystem;
    m_lTableNumber = lTableNumber;
    m_lWorkNumber = lWorkNumber;
}
