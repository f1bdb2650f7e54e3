/*
 * Compiles the column code of the WorkType15 rule record from the list in its header, builds a
 * record from its key values, and instantiates the switching recordset that the set header
 * declares extern.
 */
#include "worktypes/WorkType15Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/WorkType15Set.h"

DBI_DEFINE_COLUMNS(CPbzWorkType15Data, L"PBZ", L"WorkType15", PBZ_WORKTYPE15_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType15Data)

CPbzWorkType15Data::CPbzWorkType15Data(const CString& strArticle, const long& lInstallationType,
                                       const long& lMacro, const long& lPBZUseCaseID,
                                       const long& lProfileFaceFitted, const CString& strReferencPoint,
                                       const long& lSystem, const long& lTableNumber)
    : CPbzWorkType15Data()
{
    // The delegated default constructor has already run Init(), so the columns not passed here,
    // among them HandleOffsetYPassiveLeaf and Type, are 0 or empty.
    m_strArticle = strArticle;
    m_lInstallationType = lInstallationType;
    m_lMacro = lMacro;
    m_lPBZUseCaseID = lPBZUseCaseID;
    m_lProfileFaceFitted = lProfileFaceFitted;
    m_strReferencPoint = strReferencPoint;
    m_lSystem = lSystem;
    m_lTableNumber = lTableNumber;
}

// The work type's switching recordset, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType15Set>;
