/*
 * Ties the columns of table WorkType23 to its record class, builds records from the identifying
 * values and instantiates the switching recordset that users open.
 */
#include "worktypes/WorkType23Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/WorkType23Set.h"

DBI_DEFINE_COLUMNS(CPbzWorkType23Data, L"PBZ", L"WorkType23", PBZ_WORKTYPE23_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType23Data)

CPbzWorkType23Data::CPbzWorkType23Data(const CString& strArticle, const long& lInstallationType,
                                       const long& lMacro, const CString& strMass2,
                                       const long& lOpeningDirection, const CString& strReferencPoint,
                                       const long& lSystem, const long& lTableNumber, const long& lType)
    : CPbzWorkType23Data()
{
    m_strArticle = strArticle;
    m_lInstallationType = lInstallationType;
    m_lMacro = lMacro;
    // Mass2 is the measure that identifies a rule here, where work types 20 and 22 use Mass1.
    m_strMass2 = strMass2;
    m_lOpeningDirection = lOpeningDirection;
    m_strReferencPoint = strReferencPoint;
    m_lSystem = lSystem;
    m_lTableNumber = lTableNumber;
    // Type belongs to the key, so two rows that differ only in Type 1 and Type 2 are different
    // rules.
    m_lType = lType;
}

// The work type's switching recordset, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType23Set>;
