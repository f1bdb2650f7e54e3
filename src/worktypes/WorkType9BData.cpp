/*
 * Binds the B record of work type 9 to its table and builds find keys.
 */
#include "worktypes/WorkType9BData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CPbzWorkType9BData, L"PBZ", L"WorkType9B", PBZ_WORKTYPE9B_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType9BData)

CPbzWorkType9BData::CPbzWorkType9BData(const long& lInstallationType, const long& lMacro, const CString& strMass2,
                                       const CString& strReferencPoint, const long& lSystem,
                                       const long& lTableNumber, const long& lWorkNumber)
    : CPbzWorkType9BData()
{
    m_lInstallationType = lInstallationType;
    m_lMacro = lMacro;
    // Mass2 is the only measure in the key; the other eleven keep the empty text that Init() gave
    // them.
    m_strMass2 = strMass2;
    m_strReferencPoint = strReferencPoint;
    m_lSystem = lSystem;
    m_lTableNumber = lTableNumber;
    m_lWorkNumber = lWorkNumber;
}
