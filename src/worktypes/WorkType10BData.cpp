/*
 * Binds the B record of work type 10 to its table and gives its key columns a sort order of their
 * own.
 */
#include "worktypes/WorkType10BData.h"

#include "dbi/RecordColumnsBody.h"

// The list puts LockType after WorkNumber: with the rest equal, LockType 2 with WorkNumber 1 sorts
// before LockType 1 with WorkNumber 2.
DBI_DEFINE_COLUMNS(CPbzWorkType10BData, L"PBZ", L"WorkType10B", PBZ_WORKTYPE10B_COLUMNS,
                   {L"InstallationType", L"Macro", L"ReferencPoint", L"System", L"TableNumber", L"WorkNumber",
                    L"LockType"})
DBI_RECORD_TEMPLATES(CPbzWorkType10BData)

CPbzWorkType10BData::CPbzWorkType10BData(const long& lInstallationType, const long& lLockType, const long& lMacro,
                                         const CString& strReferencPoint, const long& lSystem,
                                         const long& lTableNumber, const long& lWorkNumber)
    : CPbzWorkType10BData()
{
    m_lInstallationType = lInstallationType;
    // Replaces the 30404 that the delegated constructor has set, so a 0 passed here stays 0.
    m_lLockType = lLockType;
    m_lMacro = lMacro;
    m_strReferencPoint = strReferencPoint;
    m_lSystem = lSystem;
    m_lTableNumber = lTableNumber;
    m_lWorkNumber = lWorkNumber;
}
