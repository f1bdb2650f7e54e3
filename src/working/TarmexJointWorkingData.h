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
#include "working/TarmexWorkingColumns.h"

// The columns of table JointWorking, in SELECT order.
#define TARMEX_JOINT_WORKING_COLUMNS(COLUMN)                                                \
    COLUMN(Long, CurrentNr, .Key())  /* row number */                                     \
    COLUMN(Long, JointID, )  /* connection (jointing) type */                             \
    TARMEX_WORKING_FORMULA_COLUMNS(COLUMN)                                                  \
    COLUMN(Long, MacroNr, )  /* macro number given to the machine */                      \
    COLUMN(Text, Name1, )  /* condition names */                                          \
    COLUMN(Text, Name2, )                                                                   \
    COLUMN(Text, Name3, )                                                                   \
    COLUMN(Text, Name4, )                                                                   \
    COLUMN(Text, RefPoint, )  /* three letters */                                         \
    COLUMN(Long, TableNr, )  /* table number of the macro */                              \
    COLUMN(Text, Wert1, )  /* condition values */                                         \
    COLUMN(Text, Wert2, )                                                                   \
    COLUMN(Text, Wert3, )                                                                   \
    COLUMN(Text, Wert4, )                                                                   \
    COLUMN(Long, WorkID, )  /* working type (200 to 258) */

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

    DBI_FIELDS(TARMEX_JOINT_WORKING_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CTarmexJointWorkingData)
