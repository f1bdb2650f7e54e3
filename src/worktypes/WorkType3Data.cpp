#include "worktypes/WorkType3Data.h"

const CDbiRecordColumns<CPbzWorkType3Data>& CPbzWorkType3Data::GetColumns()
{
    using R = CPbzWorkType3Data;
    static const CDbiRecordColumns<R> s_columns(L"WorkType3", {
        DBI_TEXT(R, Article).Key(),
        DBI_LONG(R, DoorRail).Key(),
        DBI_LONG(R, DoubleVentDoor).Key(),
        DBI_LONG(R, BottomRailDoor).Key(),
        DBI_LONG(R, DoorMiddleCut).Key(),
        DBI_LONG(R, Macro).Key(),
        DBI_TEXT(R, Mass1),
        DBI_TEXT(R, Mass10),
        DBI_TEXT(R, Mass11),
        DBI_TEXT(R, Mass12),
        DBI_TEXT(R, Mass2).Key(),
        DBI_TEXT(R, Mass3),
        DBI_TEXT(R, Mass4),
        DBI_TEXT(R, Mass5),
        DBI_TEXT(R, Mass6),
        DBI_TEXT(R, Mass7),
        DBI_TEXT(R, Mass8),
        DBI_TEXT(R, Mass9),
        DBI_LONG(R, OpeningDirection).Key(),
        DBI_LONG(R, ProfileFaceFitted).Key(),
        DBI_LONG(R, PanelVent).Key(),
        DBI_LONG(R, PBZUseCaseID).Key(),
        DBI_TEXT(R, ReferencPoint).Key(),
        DBI_LONG(R, System).Key().Bracketed(),
        DBI_LONG(R, TableNumber).Key(),
        DBI_LONG(R, Type).Bracketed(),
    },
    {L"Article", L"DoorRail", L"DoubleVentDoor", L"Macro", L"Mass2", L"OpeningDirection", L"ProfileFaceFitted",
     L"PanelVent", L"PBZUseCaseID", L"ReferencPoint", L"System", L"TableNumber"},
    {L"Article", L"DoorRail", L"DoubleVentDoor", L"Macro", L"Mass2", L"OpeningDirection", L"ProfileFaceFitted",
     L"PanelVent", L"PBZUseCaseID", L"ReferencPoint", L"[System]", L"TableNumber"});
    return s_columns;
}

CPbzWorkType3Data::CPbzWorkType3Data(const CString& strArticle, const long& lDoorRail, const long& lDoubleVentDoor,
                                     const long& lBottomRailDoor, const long& lDoorMiddleCut, const long& lMacro,
                                     const CString& strMass2, const long& lOpeningDirection,
                                     const long& lProfileFaceFitted, const long& lPanelVent,
                                     const long& lPBZUseCaseID, const CString& strReferencPoint,
                                     const long& lSystem, const long& lTableNumber)
    : CPbzWorkType3Data()
{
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
