#pragma once

// CTarmexJointWorkingData: one row of table "JointWorking" (logical database "GeneralWorking"): a machine
// macro (MacroNr, TableNr, RefPoint) with up to twelve measure formulas M1 to M12, under the rule key of
// a joint working: working type (WorkID), connection type (JointID) and four condition pairs
// (Name1/Wert1 to Name4/Wert4). CurrentNr numbers the rows and identifies a row: operator== and
// operator< compare it alone, IsAllEqual compares every column. Serialisable under its class name.
// A value: copy it freely.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

class CTarmexJointWorkingData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CTarmexJointWorkingData)
public:
    // Every number 0, every text empty.
    CTarmexJointWorkingData() { Init(); }
    // CurrentNr given, the rest in the initial state.
    explicit CTarmexJointWorkingData(const long& lCurrentNr)
    {
        Init();
        m_lCurrentNr = lCurrentNr;
    }
    CTarmexJointWorkingData(const CTarmexJointWorkingData& other) = default;
    CTarmexJointWorkingData& operator=(const CTarmexJointWorkingData& other) = default;
    ~CTarmexJointWorkingData() override = default;

    DBI_LONG_FIELD(CurrentNr) // row number
    DBI_LONG_FIELD(JointID)   // connection (jointing) type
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
    DBI_TEXT_FIELD(Name3)
    DBI_TEXT_FIELD(Name4)
    DBI_TEXT_FIELD(RefPoint)  // three letters
    DBI_LONG_FIELD(TableNr)   // table number of the macro
    DBI_TEXT_FIELD(Wert1)     // condition values
    DBI_TEXT_FIELD(Wert2)
    DBI_TEXT_FIELD(Wert3)
    DBI_TEXT_FIELD(Wert4)
    DBI_LONG_FIELD(WorkID)    // working type (200 to 258)
};
