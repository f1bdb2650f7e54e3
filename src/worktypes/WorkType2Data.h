#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// One rule of work type 2 (table WorkType2). A value. Identified by Article, BottomRailDoor, Macro,
// OpeningDirection, DoubleVentDoor, PanelVent, PBZUseCaseID, ProfileFaceFitted, ReferencPoint, System
// and TableNumber; not by the measures or Type. DoubleVentDoor and PanelVent default to 30404 ("any").
class CPbzWorkType2Data : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType2Data)
public:
    // Texts empty, numbers 0, DoubleVentDoor and PanelVent 30404.
    CPbzWorkType2Data() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType2Data(const CString& strArticle, const long& lBottomRailDoor, const long& lMacro,
                      const long& lOpeningDirection, const long& lDoubleVentDoor, const long& lPanelVent,
                      const long& lPBZUseCaseID, const long& lProfileFaceFitted, const CString& strReferencPoint,
                      const long& lSystem, const long& lTableNumber);

    DBI_TEXT_FIELD(Article)
    DBI_LONG_FIELD(BottomRailDoor)
    DBI_LONG_FIELD(Macro)
    DBI_TEXT_FIELD(Mass1)
    DBI_TEXT_FIELD(Mass10)
    DBI_TEXT_FIELD(Mass11)
    DBI_TEXT_FIELD(Mass12)
    DBI_TEXT_FIELD(Mass2)
    DBI_TEXT_FIELD(Mass3)
    DBI_TEXT_FIELD(Mass4)
    DBI_TEXT_FIELD(Mass5)
    DBI_TEXT_FIELD(Mass6)
    DBI_TEXT_FIELD(Mass7)
    DBI_TEXT_FIELD(Mass8)
    DBI_TEXT_FIELD(Mass9)
    DBI_LONG_FIELD(OpeningDirection)
    DBI_LONG_FIELD(DoubleVentDoor)
    DBI_LONG_FIELD(PanelVent)
    DBI_LONG_FIELD(PBZUseCaseID)
    DBI_LONG_FIELD(ProfileFaceFitted)
    DBI_TEXT_FIELD(ReferencPoint)
    DBI_LONG_FIELD(System)
    DBI_LONG_FIELD(TableNumber)
    DBI_LONG_FIELD(Type)
};
