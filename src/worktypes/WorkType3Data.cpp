/*
 * Defines storage, order and lookup for a work type 3 rule and compiles its templates once.
 * Equality looks at fourteen columns, while sorting and finding look at twelve, so the three do
 * not always agree on whether two rows are the same.
 */
#include "worktypes/WorkType3Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/WorkType3Set.h"

// Both lists omit BottomRailDoor and DoorMiddleCut. Two rows that differ only in BottomRailDoor, 0
// and 1, are unequal, yet a container ordered by operator< would take the second for a duplicate.
// Keep the lists in step, as the find key is meant to match the order.
DBI_DEFINE_COLUMNS(CPbzWorkType3Data, L"PBZ", L"WorkType3", PBZ_WORKTYPE3_COLUMNS,
                   {L"Article", L"DoorRail", L"DoubleVentDoor", L"Macro", L"Mass2", L"OpeningDirection",
                    L"ProfileFaceFitted", L"PanelVent", L"PBZUseCaseID", L"ReferencPoint", L"System",
                    L"TableNumber"},
                   {L"Article", L"DoorRail", L"DoubleVentDoor", L"Macro", L"Mass2", L"OpeningDirection",
                    L"ProfileFaceFitted", L"PanelVent", L"PBZUseCaseID", L"ReferencPoint", L"[System]",
                    L"TableNumber"})
DBI_RECORD_TEMPLATES(CPbzWorkType3Data)

CPbzWorkType3Data::CPbzWorkType3Data(const CString& strArticle, const long& lDoorRail, const long& lDoubleVentDoor,
                                     const long& lBottomRailDoor, const long& lDoorMiddleCut, const long& lMacro,
                                     const CString& strMass2, const long& lOpeningDirection,
                                     const long& lProfileFaceFitted, const long& lPanelVent,
                                     const long& lPBZUseCaseID, const CString& strReferencPoint,
                                     const long& lSystem, const long& lTableNumber)
    : CPbzWorkType3Data()
{
    // All fourteen identifying columns are set here, including the two that the lookup ignores,
    // because equality still compares them.
    m_strArticle = strArticle;
    m_lDoorRail = lDoorRail;
    m_lDoubleVentDoor = lDoubleVentDoor;
    m_lBottomRailDoor = lBottomRailDoor;
    m_lDoorMiddleCut = lDoorMiddleCut;
    m_lMacro = lMacro;
    m_strMass2 = strMass2;
    m_lOpeningDirection = lOpeningDirection;
    m_lProfileFaceFitted = lProfileFaceFitted;
    m_lPanelVent = lPanelVent;
    m_lPBZUseCaseID = lPBZUseCaseID;
    m_strReferencPoint = strReferencPoint;
    m_lSystem = lSystem;
    m_lTableNumber = lTableNumber;
}

// The work type's switching recordset, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType3Set>;
