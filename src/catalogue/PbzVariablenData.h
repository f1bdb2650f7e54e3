#pragma once

// CPbzVariablenData: one row of table "Variablen" (logical database "WindowsFittings"): a variable with its
// description, stored name and the text number of its caption. Identified and ordered by ID. Serialisable
// under its class name. A value: copy it freely.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table Variablen, in SELECT order.
#define PBZ_VARIABLEN_COLUMNS(COLUMN)                           \
    COLUMN(Text, Description, ) /* description */               \
    COLUMN(Long, ID, .Key()) /* the variable */                 \
    COLUMN(Text, Name, .Bracketed()) /* its name as stored */   \
    COLUMN(Long, TextNumber, ) /* text number of its caption */

class CPbzVariablenData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzVariablenData)
public:
    // Texts empty, numbers 0.
    CPbzVariablenData() { Init(); }
    // The identifying column; every other member at its default.
    explicit CPbzVariablenData(const long& lID);

    DBI_FIELDS(PBZ_VARIABLEN_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzVariablenData)
