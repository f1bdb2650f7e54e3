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
#include "working/TarmexWorkingColumns.h"

// The columns of table GeneralWorking, in SELECT order.
#define TARMEX_GENERAL_WORKING_COLUMNS(COLUMN)                                              \
    COLUMN(Long, CurrentNr, .Key())  /* row number */                                     \
    TARMEX_WORKING_FORMULA_COLUMNS(COLUMN)                                                  \
    COLUMN(Long, MacroNr, )  /* macro number given to the machine */                      \
    COLUMN(Text, Name1, )  /* condition names */                                          \
    COLUMN(Text, Name2, )                                                                   \
    COLUMN(Text, RefPoint, )  /* three letters */                                         \
    COLUMN(Long, System, .Bracketed())  /* system id (above 20000: pseudo open-out) */    \
    COLUMN(Long, TableNr, )  /* table number of the macro */                              \
    COLUMN(Long, Type, .Bracketed())  /* working-specific kind */                         \
    COLUMN(Long, UseCaseID, )                                                               \
    COLUMN(Text, Wert1, )  /* condition values */                                         \
    COLUMN(Text, Wert2, )                                                                   \
    COLUMN(Long, WorkID, )  /* working type (101 to 117) */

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

    DBI_FIELDS(TARMEX_GENERAL_WORKING_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CTarmexGeneralWorkingData)
