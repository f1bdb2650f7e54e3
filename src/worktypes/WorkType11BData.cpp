/*
 * Binds the B record of work type 11 to its table and builds it from its ten key values.
 */
#include "worktypes/WorkType11BData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CPbzWorkType11BData, L"PBZ", L"WorkType11B", PBZ_WORKTYPE11B_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType11BData)

CPbzWorkType11BData::CPbzWorkType11BData(const CString& strDescription, const long& lInstallationType,
                                         const long& lMacro, const CString& strMass1, const CString& strMass2,
                                         const long& lPBZUseCaseID, const CString& strReferencPoint,
                                         const long& lSystem, const long& lTableNumber,
                                         const long& lWorkNumber)
    : CPbzWorkType11BData()
{
    // Part of the key, yet a write through the joined recordset replaces it with the text of the
    // rule's type; changing the type there therefore changes this row's key too.
    m_strDescription = strDescription;
    m_lInstallationType = lInstallationType;
    m_lMacro = lMacro;
    // Of the ten measures only Mass1 and Mass2 are key columns; rows that differ only in Mass5
    // share one key.
    m_strMass1 = strMass1;
    m_strMass2 = strMass2;
    m_lPBZUseCaseID = lPBZUseCaseID;
    m_strReferencPoint = strReferencPoint;
    m_lSystem = lSystem;
    m_lTableNumber = lTableNumber;
    m_lWorkNumber = lWorkNumber;
}
