/*
 * Ties the columns of table WorkType22 to its record class with a key order of its own, builds
 * records from the identifying values and instantiates the switching recordset.
 */
#include "worktypes/WorkType22Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/WorkType22Set.h"

// The explicit list sets the comparison order where it differs from the column order: TableNumber
// comes before OpeningDirection. With all else equal, table 1 with direction 2 sorts before table
// 2 with direction 1; column order would reverse them.
DBI_DEFINE_COLUMNS(CPbzWorkType22Data, L"PBZ", L"WorkType22", PBZ_WORKTYPE22_COLUMNS,
                   {L"Article", L"Macro", L"Mass1", L"PBZUseCaseID", L"Profil_PBZ", L"Profile",
                    L"RebateProfile", L"ReferencPoint", L"System", L"TableNumber", L"OpeningDirection"})
DBI_RECORD_TEMPLATES(CPbzWorkType22Data)

CPbzWorkType22Data::CPbzWorkType22Data(const CString& strArticle, const long& lMacro, const CString& strMass1,
                                       const long& lPBZUseCaseID, const long& lProfil_PBZ,
                                       const CString& strProfile, const CString& strRebateProfile,
                                       const CString& strReferencPoint, const long& lSystem,
                                       const long& lOpeningDirection, const long& lTableNumber)
    : CPbzWorkType22Data()
{
    m_strArticle = strArticle;
    m_lMacro = lMacro;
    m_strMass1 = strMass1;
    m_lPBZUseCaseID = lPBZUseCaseID;
    m_lProfil_PBZ = lProfil_PBZ;
    m_strProfile = strProfile;
    m_strRebateProfile = strRebateProfile;
    m_strReferencPoint = strReferencPoint;
    m_lSystem = lSystem;
    // The parameters follow the column order, not the key list: direction first, then table
    // number.
    m_lOpeningDirection = lOpeningDirection;
    m_lTableNumber = lTableNumber;
}

// The work type's switching recordset, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType22Set>;
