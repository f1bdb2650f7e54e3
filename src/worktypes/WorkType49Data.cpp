#include "worktypes/WorkType49Data.h"

DBI_DEFINE_COLUMNS(CPbzWorkType49Data, L"PBZ", L"WorkType49", PBZ_WORKTYPE49_COLUMNS)

CPbzWorkType49Data::CPbzWorkType49Data(const CString& strArticle, const long& lDoorMiddleCut,
                                       const long& lMacro, const long& lOpeningDirection,
                                       const long& lPBZUseCaseID, const CString& strReferencPoint,
                                       const long& lSystem, const long& lTableNumber)
    : CPbzWorkType49Data()
{
    m_strArticle = strArticle;
    m_lDoorMiddleCut = lDoorMiddleCut;
    m_lMacro = lMacro;
    m_lOpeningDirection = lOpeningDirection;
    m_lPBZUseCaseID = lPBZUseCaseID;
    m_strReferencPoint = strReferencPoint;
    m_lSystem = lSystem;
    m_lTableNumber = lTableNumber;
}
