#include "worktypes/WorkType2Data.h"

// 30404 is the text number of "any": a rule that does not care about double vents or panel vents.
static const long s_lAny = 30404;

const CDbiRecordColumns<CPbzWorkType2Data>& CPbzWorkType2Data::GetColumns()
{
    using R = CPbzWorkType2Data;
    static const CDbiRecordColumns<R> s_columns(L"WorkType2", {
        DBI_TEXT(R, Article).Key(),
        DBI_LONG(R, BottomRailDoor).Key(),
        DBI_LONG(R, Macro).Key(),
        DBI_TEXT(R, Mass1),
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
        DBI_LONG(R, DoubleVentDoor).Key().Default(s_lAny),
        DBI_LONG(R, PanelVent).Key().Default(s_lAny),
        DBI_LONG(R, PBZUseCaseID).Key(),
        DBI_LONG(R, ProfileFaceFitted).Key(),
        DBI_TEXT(R, ReferencPoint).Key(),
        DBI_LONG(R, System).Key().Bracketed(),
        DBI_LONG(R, TableNumber).Key(),
        DBI_LONG(R, Type).Bracketed(),
    },
    {L"Article", L"BottomRailDoor", L"Macro", L"OpeningDirection", L"PBZUseCaseID", L"ProfileFaceFitted",
     L"ReferencPoint", L"System", L"TableNumber", L"DoubleVentDoor", L"PanelVent"},
    // An imported row replaces the stored row of the same door situation, whatever its macro.
    {L"Article", L"BottomRailDoor", L"OpeningDirection", L"DoubleVentDoor", L"PanelVent", L"PBZUseCaseID",
     L"ProfileFaceFitted", L"[System]"});
    return s_columns;
}

CPbzWorkType2Data::CPbzWorkType2Data(const CString& strArticle, const long& lBottomRailDoor, const long& lMacro,
                                     const long& lOpeningDirection, const long& lDoubleVentDoor,
                                     const long& lPanelVent, const long& lPBZUseCaseID,
                                     const long& lProfileFaceFitted, const CString& strReferencPoint,
                                     const long& lSystem, const long& lTableNumber)
    : CPbzWorkType2Data()
{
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
