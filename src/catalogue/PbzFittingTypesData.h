#pragma once

// CPbzFittingTypesData: one row of table "FittingTypes" (logical database "WindowsFittings"): a window
// fitting type: its ID, its stored name and the text number of its caption. Identified and ordered by ID.
// Serialisable under its class name. A value: copy it freely.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table FittingTypes, in SELECT order.
#define PBZ_FITTINGTYPES_COLUMNS(COLUMN)                                                     \
    COLUMN(Long, ID, .Key()) /* the window fitting type */                                   \
    COLUMN(Text, Name, .Bracketed()) /* its name as stored; never compared with a caption */ \
    COLUMN(Long, TextNumber, ) /* text number of its caption */

class CPbzFittingTypesData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzFittingTypesData)
public:
    // Texts empty, numbers 0.
    CPbzFittingTypesData() { Init(); }
    // The identifying column; every other member at its default.
    explicit CPbzFittingTypesData(const long& lID);

    DBI_FIELDS(PBZ_FITTINGTYPES_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzFittingTypesData)
