#include "worktypes/WorkType17Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/WorkType17Set.h"

DBI_DEFINE_COLUMNS(CPbzWorkType17Data, L"PBZ", L"WorkType17", PBZ_WORKTYPE17_COLUMNS,
                   {L"Article", L"LockType", L"Macro", L"OpeningDirection", L"PBZUseCaseID", L"Position",
                    L"Profil_PBZ", L"ProfileFaceFitted", L"System", L"TableNumber", L"LockBoltDistance",
                    L"LockHandleHeight"})
DBI_RECORD_TEMPLATES(CPbzWorkType17Data)

CPbzWorkType17Data::CPbzWorkType17Data()
{
    // 30404 is the text number of "any" and 30351 that of the position a lock takes unless told otherwise;
    // 100 is the use case of a door. A rule entered from a new record fits any lock, door and profile until
    // the user narrows it.
    Init();
    m_lLockType = 30404;
    m_lOpeningDirection = 30404;
    m_lProfil_PBZ = 30404;
    m_lProfileFaceFitted = 30404;
    m_dLockBoltDistance = 30404.0;
    m_dLockHandleHeight = 30404.0;
    m_lPBZUseCaseID = 100;
    m_dPosition = 30351.0;
}

CPbzWorkType17Data::CPbzWorkType17Data(const CString& strArticle, const long& lLockType,
                                       const double& dLockBoltDistance, const double& dLockHandleHeight,
                                       const long& lMacro, const long& lOpeningDirection,
                                       const long& lPBZUseCaseID, const double& dPosition,
                                       const long& lProfil_PBZ, const long& lProfileFaceFitted,
                                       const long& lSystem, const long& lTableNumber)
    : CPbzWorkType17Data()
{
    m_strArticle = strArticle;
    m_lLockType = lLockType;
    m_dLockBoltDistance = dLockBoltDistance;
    m_dLockHandleHeight = dLockHandleHeight;
    m_lMacro = lMacro;
    m_lOpeningDirection = lOpeningDirection;
    m_lPBZUseCaseID = lPBZUseCaseID;
    m_dPosition = dPosition;
    m_lProfil_PBZ = lProfil_PBZ;
    m_lProfileFaceFitted = lProfileFaceFitted;
    m_lSystem = lSystem;
    m_lTableNumber = lTableNumber;
}

// The work type's switching recordset, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType17Set>;
