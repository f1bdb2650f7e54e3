/*
 * Binds the column list of table WorkType1B to its record class and builds key-only records, which
 * CPbzWorkType1BSet::FindData passes on to seek a row.
 */
#include "worktypes/WorkType1BData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CPbzWorkType1BData, L"PBZ", L"WorkType1B", PBZ_WORKTYPE1B_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType1BData)

CPbzWorkType1BData::CPbzWorkType1BData(const long& lI_Side, const long& lInstallationType, const long& lMacro,
                                       const long& lProfil_PBZ, const CString& strReferencPoint,
                                       const long& lTableNumber, const long& lWorkNumber)
    : CPbzWorkType1BData()
{
    // The delegated default constructor has already run Init(), so Description and Mass3 to Mass12
    // keep their defaults.
    m_lI_Side = lI_Side;
    m_lInstallationType = lInstallationType;
    m_lMacro = lMacro;
    m_lProfil_PBZ = lProfil_PBZ;
    m_strReferencPoint = strReferencPoint;
    m_lTableNumber = lTableNumber;
    m_lWorkNumber = lWorkNumber;
}
