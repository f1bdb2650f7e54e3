#pragma once

// CTarmexFacadeWorkingData: one row of table "FacadeWorking" (logical database "GeneralWorking"), a rule
// of the facade workings: under the rule key (SystemID, WorkID, JointID, ProfileType and the six names
// Name1 to Name6, "-1" where a name is not used) the macro it produces (MakroNr, TableNr,
// ReferencePoint) with its eight measure formulas M1 to M8 (tenths of a millimetre), and six data
// values Data1 to Data6 that the working classes compare in their own row filter. CurrentNr numbers the
// rows and identifies a row: operator== and operator< compare it alone, IsAllEqual compares every
// column. Serialisable under its class name. A value: copy it freely.
//
// CTarmexFacadeWorkingSet: the recordset of the table with its bound row m_data, and the facade rules in
// memory (CTarmexWorkingRuleSet over the ten key columns): the rows of a working type are read with one
// bound statement on its first lookup, in table order. The access hub keeps one for a job.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "working/TarmexWorkingRuleSet.h"

// The columns of table FacadeWorking, in SELECT order.
#define TARMEX_FACADE_WORKING_COLUMNS(COLUMN)                                                \
    COLUMN(TextRef, Comment, .Bracketed())  /* free comment of the rule */                 \
    COLUMN(Long, CurrentNr, .Key())  /* row number */                                      \
    COLUMN(TextRef, Data1, )  /* data the working classes compare */                      \
    COLUMN(TextRef, Data2, ) COLUMN(TextRef, Data3, ) COLUMN(TextRef, Data4, )             \
    COLUMN(TextRef, Data5, ) COLUMN(TextRef, Data6, )                                      \
    COLUMN(Long, JointID, )  /* connection type of the key */                              \
    COLUMN(TextRef, M1, )  /* measure formulas, tenths of a millimetre */                  \
    COLUMN(TextRef, M2, ) COLUMN(TextRef, M3, ) COLUMN(TextRef, M4, ) COLUMN(TextRef, M5, ) \
    COLUMN(TextRef, M6, ) COLUMN(TextRef, M7, ) COLUMN(TextRef, M8, )                      \
    COLUMN(Long, MakroNr, )  /* macro number given to the machine */                       \
    COLUMN(TextRef, Name1, )  /* the six names of the key */                               \
    COLUMN(TextRef, Name2, ) COLUMN(TextRef, Name3, ) COLUMN(TextRef, Name4, )             \
    COLUMN(TextRef, Name5, ) COLUMN(TextRef, Name6, )                                      \
    COLUMN(Long, ProfileType, )  /* use case, or facade lookup type, of the key */         \
    COLUMN(TextRef, ReferencePoint, )                                                      \
    COLUMN(Long, SystemID, )                                                               \
    COLUMN(Long, TableNr, )  /* table number of the macro */                               \
    COLUMN(Long, WorkID, )  /* working type of the key */

class CTarmexFacadeWorkingData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CTarmexFacadeWorkingData)
public:
    // Every text empty, every number 0.
    CTarmexFacadeWorkingData() { Init(); }
    // CurrentNr given, the rest in the initial state.
    explicit CTarmexFacadeWorkingData(const long& lCurrentNr)
    {
        Init();
        m_lCurrentNr = lCurrentNr;
    }
    CTarmexFacadeWorkingData(const CTarmexFacadeWorkingData& other) = default;
    CTarmexFacadeWorkingData& operator=(const CTarmexFacadeWorkingData& other) = default;
    ~CTarmexFacadeWorkingData() override = default;

    DBI_FIELDS(TARMEX_FACADE_WORKING_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CTarmexFacadeWorkingData)

class CTarmexFacadeWorkingSet : public CTarmexWorkingRuleSet<CTarmexFacadeWorkingData>
{
public:
    // Read by working type, in table order.
    CTarmexFacadeWorkingSet() : CTarmexWorkingRuleSet<CTarmexFacadeWorkingData>(L"WorkID") {}
};
