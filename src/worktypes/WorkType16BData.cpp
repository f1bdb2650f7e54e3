/*
 * Compiles the column code of the WorkType16B record and the constructor that fills its key
 * columns.
 */
#include "worktypes/WorkType16BData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CPbzWorkType16BData, L"PBZ", L"WorkType16B", PBZ_WORKTYPE16B_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType16BData)

CPbzWorkType16BData::CPbzWorkType16BData(const long& lMacro, const CString& strMass1, const CString& strMass2,
                                         const long& lOpeningDirection, const CString& strReferencPoint,
                                         const long& lTableNumber, const long& lWorkNumber)
    : CPbzWorkType16BData()
{
    // Only Mass1 and Mass2 of the measure columns are keys; the rest keep the defaults set by the
    // delegated constructor.
    m_lMacro = lMacro;
    m_strMass1 = strMass1;
    m_strMass2 = strMass2;
    m_lOpeningDirection = lOpeningDirection;
    m_strReferencPoint = strReferencPoint;
    m_lTableNumber = lTableNumber;
    m_lWorkNumber = lWorkNumber;
}
