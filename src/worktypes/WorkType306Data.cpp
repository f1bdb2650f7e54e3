/*
 * Binds the column list it shares with work type 84 to a table of its own and compiles the record
 * and recordset templates for that table.
 */
#include "worktypes/WorkType306Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/WorkType306Set.h"

// A column added to or removed from PBZ_WORKTYPE84_COLUMNS changes this record too, so both tables
// must then be altered together.
DBI_DEFINE_COLUMNS(CPbzWorkType306Data, L"PBZ", L"WorkType306", PBZ_WORKTYPE84_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType306Data)

CPbzWorkType306Data::CPbzWorkType306Data(const CString& strArticle, const long& lMacro,
                                         const CString& strMass1, const long& lOpeningDirection,
                                         const CString& strProfile, const long& lPBZUseCaseID,
                                         const long& lInstallType, const CString& strReferencPoint,
                                         const long& lSystem, const long& lTableNumber)
    : CPbzWorkType306Data()
{
    // These ten members form the identity. Type and measures not passed in keep what Init() gave
    // them, so two rules that differ only in such a measure compare as equal.
    m_strArticle = strArticle;
    m_lMacro = lMacro;
    m_strMass1 = strMass1;
    m_lOpeningDirection = lOpeningDirection;
    m_strProfile = strProfile;
    m_lPBZUseCaseID = lPBZUseCaseID;
    m_lInstallType = lInstallType;
    m_strReferencPoint = strReferencPoint;
    m_lSystem = lSystem;
    m_lTableNumber = lTableNumber;
}

// The work type's switching recordset, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType306Set>;
