#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The working part of a rule of work type 9 (table WorkType9B): installation type, macro, measures,
// reference point, system and table number, joined to its A rows by WorkNumber. A value. Identified by
// InstallationType, Macro, Mass2, ReferencPoint, System, TableNumber and WorkNumber (also the order
// of <).
class CPbzWorkType9BData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType9BData)
public:
    // Texts empty, numbers 0.
    CPbzWorkType9BData() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType9BData(const long& lInstallationType, const long& lMacro, const CString& strMass2,
                       const CString& strReferencPoint, const long& lSystem, const long& lTableNumber,
                       const long& lWorkNumber);

    DBI_LONG_FIELD(InstallationType)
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
    DBI_TEXT_FIELD(ReferencPoint)
    DBI_LONG_FIELD(System)
    DBI_LONG_FIELD(TableNumber)
    DBI_LONG_FIELD(WorkNumber)
};
