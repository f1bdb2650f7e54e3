#pragma once

// CPbzWorkingsTypesData: one row of table "WorkingsTypes" (logical database "WindowsFittings"): a working
// type of the window-fittings catalogue with its description and the text number of its caption. Identified
// and ordered by ID. Serialisable under its class name. A value: copy it freely.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table WorkingsTypes, in SELECT order.
#define PBZ_WORKINGSTYPES_COLUMNS(COLUMN)                       \
    COLUMN(Text, Description, ) /* description */               \
    COLUMN(Long, ID, .Key()) /* the working type */             \
    COLUMN(Long, TextNumber, ) /* text number of its caption */ \
    COLUMN(Text, WorkingType, ) /* working type as text */

class CPbzWorkingsTypesData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkingsTypesData)
public:
    // Texts empty, numbers 0.
    CPbzWorkingsTypesData() { Init(); }
    // The identifying column; every other member at its default.
    explicit CPbzWorkingsTypesData(const long& lID);

    DBI_FIELDS(PBZ_WORKINGSTYPES_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkingsTypesData)
