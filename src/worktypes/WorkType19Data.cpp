/*
 * Compiles the column code of the WorkType19 rule record, builds a record from its key values, and
 * instantiates the switching recordset over its table.
 */
#include "worktypes/WorkType19Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/WorkType19Set.h"

// No separate key lists follow the columns, so the .Key() marks in the header decide identity and
// order.
DBI_DEFINE_COLUMNS(CPbzWorkType19Data, L"PBZ", L"WorkType19", PBZ_WORKTYPE19_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType19Data)

CPbzWorkType19Data::CPbzWorkType19Data(const CString& strArticle, const long& lMacro, const CString& strMass1,
                                       const long& lOpeningDirection, const long& lPBZUseCaseID,
                                       const long& lProfileFaceFitted, const CString& strReferencPoint,
                                       const long& lSystem, const long& lTableNumber)
    : CPbzWorkType19Data()
{
    // Mass1 is the only measure among the keys; the others stay at the defaults from Init().
    m_strArticle = strArticle;
    m_lMacro = lMacro;
    m_strMass1 = strMass1;
    m_lOpeningDirection = lOpeningDirection;
    m_lPBZUseCaseID = lPBZUseCaseID;
    m_lProfileFaceFitted = lProfileFaceFitted;
    m_strReferencPoint = strReferencPoint;
    m_lSystem = lSystem;
    m_lTableNumber = lTableNumber;
}

// The work type's switching recordset, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType19Set>;
