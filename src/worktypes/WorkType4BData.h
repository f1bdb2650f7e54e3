#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The working part of a rule of work type 4 (table WorkType4B): the selectors and the result of the
// rule (macro, table number, reference point, measures), joined to its A row by WorkNumber. A value.
// Identified by Macro, Mass1, OpeningDirection, PanelVent, PBZUseCaseID, ReferencPoint, System,
// TableNumber and WorkNumber; operator< takes PanelVent last.
class CPbzWorkType4BData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType4BData)
public:
    // Texts empty, numbers 0.
    CPbzWorkType4BData() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType4BData(const long& lMacro, const CString& strMass1, const long& lOpeningDirection,
                       const long& lPanelVent, const long& lPBZUseCaseID, const CString& strReferencPoint,
                       const long& lSystem, const long& lTableNumber, const long& lWorkNumber);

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
    DBI_LONG_FIELD(PanelVent)
    DBI_LONG_FIELD(PBZUseCaseID)
    DBI_TEXT_FIELD(ReferencPoint)
    DBI_LONG_FIELD(System)
    DBI_LONG_FIELD(TableNumber)
    DBI_LONG_FIELD(WorkNumber)
};
