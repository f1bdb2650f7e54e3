#pragma once

// CTarmexGeneralWorkingData: one row of table "GeneralWorking" (logical database "GeneralWorking"): a
// machine macro (MacroNr, TableNr, RefPoint) with up to twelve measure formulas M1 to M12, under the
// rule key of a general working: working type (WorkID), Type, UseCaseID, System and two condition pairs
// (Name1/Wert1, Name2/Wert2). CurrentNr numbers the rows and identifies a row: operator== and operator<
// compare it alone, IsAllEqual compares every column. Serialisable under its class name. A value: copy
// it freely.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

class CTarmexGeneralWorkingData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CTarmexGeneralWorkingData)
public:
    // Every number 0, every text empty.
    CTarmexGeneralWorkingData() { Init(); }
    // CurrentNr given, the rest in the initial state.
    explicit CTarmexGeneralWorkingData(const long& lCurrentNr)
    {
        Init();
        m_lCurrentNr = lCurrentNr;
    }
    CTarmexGeneralWorkingData(const CTarmexGeneralWorkingData& other) = default;
    CTarmexGeneralWorkingData& operator=(const CTarmexGeneralWorkingData& other) = default;
    ~CTarmexGeneralWorkingData() override = default;

    DBI_LONG_FIELD(CurrentNr) // row number
    DBI_TEXT_FIELD(M1)        // measure formulas, in the table's column order
    DBI_TEXT_FIELD(M10)
    DBI_TEXT_FIELD(M11)
    DBI_TEXT_FIELD(M12)
    DBI_TEXT_FIELD(M2)
    DBI_TEXT_FIELD(M3)
    DBI_TEXT_FIELD(M4)
    DBI_TEXT_FIELD(M5)
    DBI_TEXT_FIELD(M6)
    DBI_TEXT_FIELD(M7)
    DBI_TEXT_FIELD(M8)
    DBI_TEXT_FIELD(M9)
    DBI_LONG_FIELD(MacroNr)   // macro number given to the machine
    DBI_TEXT_FIELD(Name1)     // condition names
    DBI_TEXT_FIELD(Name2)
    DBI_TEXT_FIELD(RefPoint)  // three letters
    DBI_LONG_FIELD(System)    // system id of the rule (above 20000: a pseudo open-out system)
    DBI_LONG_FIELD(TableNr)   // table number of the macro
    DBI_LONG_FIELD(Type)      // working-specific kind
    DBI_LONG_FIELD(UseCaseID)
    DBI_TEXT_FIELD(Wert1)     // condition values
    DBI_TEXT_FIELD(Wert2)
    DBI_LONG_FIELD(WorkID)    // working type (101 to 117)
};
