#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// One rule of work type 3 (table WorkType3). A value. Identified by fourteen columns: Article,
// DoorRail, DoubleVentDoor, BottomRailDoor, DoorMiddleCut, Macro, Mass2, OpeningDirection,
// ProfileFaceFitted, PanelVent, PBZUseCaseID, ReferencPoint, System and TableNumber. operator< and the
// find by key leave out BottomRailDoor and DoorMiddleCut, so two rows that differ only there are
// unequal and yet neither is less than the other.
class CPbzWorkType3Data : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType3Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType3Data() { Init(); }
    // The fourteen identifying columns; every other member at its default.
    CPbzWorkType3Data(const CString& strArticle, const long& lDoorRail, const long& lDoubleVentDoor,
                      const long& lBottomRailDoor, const long& lDoorMiddleCut, const long& lMacro,
                      const CString& strMass2, const long& lOpeningDirection, const long& lProfileFaceFitted,
                      const long& lPanelVent, const long& lPBZUseCaseID, const CString& strReferencPoint,
                      const long& lSystem, const long& lTableNumber);

    DBI_TEXT_FIELD(Article)
    DBI_LONG_FIELD(DoorRail)
    DBI_LONG_FIELD(DoubleVentDoor)
    DBI_LONG_FIELD(BottomRailDoor)
    DBI_LONG_FIELD(DoorMiddleCut)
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
    DBI_LONG_FIELD(ProfileFaceFitted)
    DBI_LONG_FIELD(PanelVent)
    DBI_LONG_FIELD(PBZUseCaseID)
    DBI_TEXT_FIELD(ReferencPoint)
    DBI_LONG_FIELD(System)
    DBI_LONG_FIELD(TableNumber)
    DBI_LONG_FIELD(Type)
};
