/*
 * Ties the columns of one work type 26 rule to its table and compiles the record and recordset
 * templates here, so other units only link to them.
 */
#include "worktypes/WorkType26Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/WorkType26Set.h"

DBI_DEFINE_COLUMNS(CPbzWorkType26Data, L"PBZ", L"WorkType26", PBZ_WORKTYPE26_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType26Data)

CPbzWorkType26Data::CPbzWorkType26Data(const CString& strArticle, const long& lMacro, const CString& strMass1,
                                       const long& lOpeningDirection, const long& lPBZUseCaseID,
                                       const CString& strReferencPoint, const long& lSystem,
                                       const long& lTableNumber)
    : CPbzWorkType26Data()
{
    // The delegated default constructor has already run Init(), so Type and the measures other
    // than Mass1 hold 0 or empty text. Five parameters are longs, so swapped arguments would
    // compile unnoticed.
    m_strArticle = strArticle;
    m_lMacro = lMacro;
    m_strMass1 = strMass1;
    m_lOpeningDirection = lOpeningDirection;
    m_lPBZUseCaseID = lPBZUseCaseID;
    m_strReferencPoint = strReferencPoint;
    m_lSystem = lSystem;
    m_lTableNumber = lTableNumber;
}

// The work type's switching recordset, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType26Set>;
