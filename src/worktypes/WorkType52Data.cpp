/*
 * Ties the record of work type 52 to its table through the column list and compiles its switching
 * recordset here, once for its users.
 */
#include "worktypes/WorkType52Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/WorkType52Set.h"

DBI_DEFINE_COLUMNS(CPbzWorkType52Data, L"PBZ", L"WorkType52", PBZ_WORKTYPE52_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType52Data)

CPbzWorkType52Data::CPbzWorkType52Data(const CString& strArticle, const long& lMacro, const CString& strMass1,
                                       const CString& strMass2, const long& lPBZUseCaseID,
                                       const CString& strReferencPoint, const long& lSystem,
                                       const long& lTableNumber, const long& lType)
    : CPbzWorkType52Data()
{
    // Mass1 and Mass2 belong to the key here, unlike in work type 50, so two rules that differ
    // only in Mass1 are different records; other measures stay as Init() left them.
    m_strArticle = strArticle;
    m_lMacro = lMacro;
    m_strMass1 = strMass1;
    m_strMass2 = strMass2;
    m_lPBZUseCaseID = lPBZUseCaseID;
    m_strReferencPoint = strReferencPoint;
    m_lSystem = lSystem;
    m_lTableNumber = lTableNumber;
    m_lType = lType;
}

// The work type's switching recordset, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType52Set>;
