/*
 * Ties a work type 49 rule to its table and supplies the single compiled copy of its record and
 * recordset templates.
 */
#include "worktypes/WorkType49Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/WorkType49Set.h"

DBI_DEFINE_COLUMNS(CPbzWorkType49Data, L"PBZ", L"WorkType49", PBZ_WORKTYPE49_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkType49Data)

CPbzWorkType49Data::CPbzWorkType49Data(const CString& strArticle, const long& lDoorMiddleCut,
                                       const long& lMacro, const long& lOpeningDirection,
                                       const long& lPBZUseCaseID, const CString& strReferencPoint,
                                       const long& lSystem, const long& lTableNumber)
    : CPbzWorkType49Data()
{
    // No measure is among the arguments, since none identifies the rule: rows that differ only in
    // Mass1 are equal. DoorMiddleCut does count here, in both equality and order, unlike in work
    // type 3.
    m_strArticle = strArticle;
    m_lDoorMiddleCut = lDoorMiddleCut;
    m_lMacro = lMacro;
    m_lOpeningDirection = lOpeningDirection;
    m_lPBZUseCaseID = lPBZUseCaseID;
    m_strReferencPoint = strReferencPoint;
    m_lSystem = lSystem;
    m_lTableNumber = lTableNumber;
}

// The work type's switching recordset, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType49Set>;
