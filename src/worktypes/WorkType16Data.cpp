#include "worktypes/WorkType16Data.h"

DBI_DEFINE_COLUMNS(CPbzWorkType16Data, nullptr, nullptr, PBZ_WORKTYPE16_COLUMNS)

CPbzWorkType16Data::CPbzWorkType16Data(const long& lOpeningDirection, const CString& strReferencPoint,
                                       const long& lWorkNumber)
    : CPbzWorkType16Data()
{
    m_lOpeningDirection = lOpeningDirection;
    m_strReferencPoint = strReferencPoint;
    m_lWorkNumber = lWorkNumber;
}
