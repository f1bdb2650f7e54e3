/*
 * Defines how a work type 2 rule is stored, ordered and looked up, and compiles its templates
 * once. Sorting and finding use different column lists, so a row can be found by a key that does
 * not identify it fully.
 */
#include "worktypes/WorkType2Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/WorkType2Set.h"

// The first list gives the order of operator<, with the two vent columns last. The second is the
// find key: a stored row with macro 5 is matched by one with macro 7 when the eight listed values
// agree.
DBI_DEFINE_COLUMNS(CPbzWorkType2Data, L"PBZ", L"WorkType2", PBZ_WORKTYPE2_COLUMNS,
                   {L"Article", L"BottomRailDoor", L"Macro", L"OpeningDirection", L"PBZUseCaseID",
                    L"ProfileFaceFitted", L"ReferencPoint", L"System", L"TableNumber", L"DoubleVentDoor",
                    L"PanelVent"},
                   // An imported row replaces the stored row of the same door situation, whatever its macro.
                   {L"Article", L"BottomRailDoor", L"OpeningDirection", L"DoubleVentDoor", L"PanelVent",
                    L"PBZUseCaseID", L"ProfileFaceFitted", L"[System]"})
DBI_RECORD_TEMPLATES(CPbzWorkType2Data)

CPbzWorkType2Data::CPbzWorkType2Data(const CString& strArticle, const long& lBottomRailDoor, const long& lMacro,
                                     const long& lOpeningDirection, const long& lDoubleVentDoor,
                                     const long& lPanelVent, const long& lPBZUseCaseID,
                                     const long& lProfileFaceFitted, const CString& strReferencPoint,
                                     const long& lSystem, const long& lTableNumber)
    : CPbzWorkType2Data()
{
    // Init() has set both vent members to 30404, but the arguments replace that. A caller who
    // wants "any" must pass 30404, since 0 is stored as plain 0.
    m_strArticle = strArticle;
    m_lBottomRailDoor = lBottomRailDoor;
    m_lMacro = lMacro;
    m_lOpeningDirection = lOpeningDirection;
    m_lDoubleVentDoor = lDoubleVentDoor;
    m_lPanelVent = lPanelVent;
    m_lPBZUseCaseID = lPBZUseCaseID;
    m_lProfileFaceFitted = lProfileFaceFitted;
    m_strReferencPoint = strReferencPoint;
    m_lSystem = lSystem;
    m_lTableNumber = lTableNumber;
}

// The work type's switching recordset, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType2Set>;
