#include "worktypes/WorkType4BData.h"

const CDbiRecordColumns<CPbzWorkType4BData>& CPbzWorkType4BData::GetColumns()
{
    using R = CPbzWorkType4BData;
    static const CDbiRecordColumns<R> s_columns(L"WorkType4B", {
        DBI_LONG(R, Macro).Key(),
        DBI_TEXT(R, Mass1).Key(),
        DBI_TEXT(R, Mass10),
        DBI_TEXT(R, Mass11),
        DBI_TEXT(R, Mass12),
        DBI_TEXT(R, Mass2),
        DBI_TEXT(R, Mass3),
        DBI_TEXT(R, Mass4),
        DBI_TEXT(R, Mass5),
        DBI_TEXT(R, Mass6),
        DBI_TEXT(R, Mass7),
        DBI_TEXT(R, Mass8),
        DBI_TEXT(R, Mass9),
        DBI_LONG(R, OpeningDirection).Key(),
        DBI_LONG(R, PanelVent).Key(),
        DBI_LONG(R, PBZUseCaseID).Key(),
        DBI_TEXT(R, ReferencPoint).Key(),
        DBI_LONG(R, System).Key().Bracketed(),
        DBI_LONG(R, TableNumber).Key(),
        DBI_LONG(R, WorkNumber).Key(),
    },
    {L"Macro", L"Mass1", L"OpeningDirection", L"PBZUseCaseID", L"ReferencPoint", L"System", L"TableNumber",
     L"WorkNumber", L"PanelVent"});
    return s_columns;
}

CPbzWorkType4BData::CPbzWorkType4BData(const long& lMacro, const CString& strMass1, const long& lOpeningDirection,
                                       const long& lPanelVent, const long& lPBZUseCaseID,
                                       const CString& strReferencPoint, const long& lSystem,
                                       const long& lTableNumber, const long& lWorkNumber)
    : CPbzWorkType4BData()
{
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
