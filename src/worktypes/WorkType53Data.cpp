#include "worktypes/WorkType53Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/WorkType53Set.h"

DBI_DEFINE_COLUMNS(CPbzWorkType53Data, L"PBZ", L"WorkType53", PBZ_WORKTYPE53_COLUMNS,
                   {L"Article", L"Macro", L"PBZUseCaseID", L"ReferencPoint", L"System", L"TableNumber",
                    L"OpeningDirection", L"Profil_PBZ", L"ProfileFaceFitted", L"Profile"})
DBI_RECORD_TEMPLATES(CPbzWorkType53Data)

CPbzWorkType53Data::CPbzWorkType53Data()
{
    // 30404 is the text number of "any": a rule entered from a new record fits every opening direction and
    // profile until the user narrows it.
    Init();
    m_lOpeningDirection = 30404;
    m_lProfil_PBZ = 30404;
    m_lProfileFaceFitted = 30404;
}

CPbzWorkType53Data::CPbzWorkType53Data(const CString& strArticle, const long& lMacro,
                                       const long& lPBZUseCaseID, const CString& strReferencPoint,
                                       const long& lSystem, const long& lTableNumber,
                                       const long& lOpeningDirection, const long& lProfil_PBZ,
                                       const long& lProfileFaceFitted, const CString& strProfile)
    : CPbzWorkType53Data()
{
    m_strArticle = strArticle;
    m_lMacro = lMacro;
    m_lPBZUseCaseID = lPBZUseCaseID;
    m_strReferencPoint = strReferencPoint;
    m_lSystem = lSystem;
    m_lTableNumber = lTableNumber;
    m_lOpeningDirection = lOpeningDirection;
    m_lProfil_PBZ = lProfil_PBZ;
    m_lProfileFaceFitted = lProfileFaceFitted;
    m_strProfile = strProfile;
}

// The work type's switching recordset, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType53Set>;
