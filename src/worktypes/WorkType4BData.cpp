/*
 * Defines the working half of a work type 4 rule, whose WorkNumber leads back to its A row.
 */
#include "worktypes/WorkType4BData.h"

#include "dbi/RecordColumnsBody.h"

// The list moves PanelVent to the end of the order. With all else equal, a row with PanelVent 2
// and PBZUseCaseID 1 sorts before one with 1 and 2.
DBI_DEFINE_COLUMNS(CPbzWorkType4BData, L"PBZ", L"WorkType4B", PBZ_WORKTYPE4B_COLUMNS,
                   {L"Macro", L"Mass1", L"OpeningDirection", L"PBZUseCaseID", L"ReferencPoint", L"System",
                    L"TableNumber", L"WorkNumber", L"PanelVent"})
DBI_RECORD_TEMPLATES(CPbzWorkType4BData)

CPbzWorkType4BData::CPbzWorkType4BData(const long& lMacro, const CString& strMass1, const long& lOpeningDirection,
                                       const long& lPanelVent, const long& lPBZUseCaseID,
                                       const CString& strReferencPoint, const long& lSystem,
                                       const long& lTableNumber, const long& lWorkNumber)
    : CPbzWorkType4BData()
{
    // CPbzWorkType4BSet::FindData builds its key through this constructor, so the argument order
    // there must follow any change here.
    m_lMacro = lMacro;
    m_strMass1 = strMass1;
    m_lOpeningDirection = lOpeningDirection;
    m_lPanelVent = lPanelVent;
    m_lPBZUseCaseID = lPBZUseCaseID;
    m_strReferencPoint = strReferencPoint;
    m_lSystem = lSystem;
    m_lTableNumber = lTableNumber;
    m_lWorkNumber = lWorkNumber;
}
