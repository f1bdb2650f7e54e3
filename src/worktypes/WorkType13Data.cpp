/*
 * Binds the one-table record of work type 13 to its table, builds it from its key values and
 * instantiates the switching recordset.
 */
#include "worktypes/WorkType13Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/WorkType13Set.h"

DBI_DEFINE_COLUMNS(CPbzWorkType13Data, L"PBZ", L"WorkType13", PBZ_WORKTYPE13_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType13Data)

CPbzWorkType13Data::CPbzWorkType13Data(const CString& strArticle, const long& lMacro,
                                       const long& lDoubleVentDoor, const long& lPBZUseCaseID,
                                       const CString& strReferencPoint, const long& lSystem,
                                       const long& lTableNumber)
    : CPbzWorkType13Data()
{
    // No measure is taken because none is in the key: two rules that differ only in Mass1 share
    // one key, and the measures start empty here.
    m_strArticle = strArticle;
    m_lMacro = lMacro;
    m_lDoubleVentDoor = lDoubleVentDoor;
    m_lPBZUseCaseID = lPBZUseCaseID;
    m_strReferencPoint = strReferencPoint;
    m_lSystem = lSystem;
    m_lTableNumber = lTableNumber;
}

// The work type's switching recordset, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType13Set>;
