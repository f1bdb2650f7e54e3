/*
 * Binds the one-table record of work type 12 to its table, builds it from its key values and
 * instantiates the switching recordset.
 */
#include "worktypes/WorkType12Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/WorkType12Set.h"

DBI_DEFINE_COLUMNS(CPbzWorkType12Data, L"PBZ", L"WorkType12", PBZ_WORKTYPE12_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType12Data)

CPbzWorkType12Data::CPbzWorkType12Data(const CString& strArticle, const long& lInstallationType,
                                       const long& lMacro, const CString& strMass1, const CString& strMass2,
                                       const CString& strMass3, const CString& strMass4,
                                       const CString& strReferencPoint, const long& lSystem,
                                       const long& lTableNumber)
    : CPbzWorkType12Data()
{
    // The delegated constructor has already run Init(), so a column without a parameter holds its
    // default and is never indeterminate.
    m_strArticle = strArticle;
    m_lInstallationType = lInstallationType;
    m_lMacro = lMacro;
    // The four measures are neighbouring parameters of one type, so swapped arguments still
    // compile and yield the key of a different rule.
    m_strMass1 = strMass1;
    m_strMass2 = strMass2;
    m_strMass3 = strMass3;
    m_strMass4 = strMass4;
    m_strReferencPoint = strReferencPoint;
    m_lSystem = lSystem;
    m_lTableNumber = lTableNumber;
}

// The work type's switching recordset, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType12Set>;
