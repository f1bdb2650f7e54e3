#pragma once

// CPbzMeasuresData: one row of table "Measures" (logical database "WindowsFittings"): a measure: its stored
// name and variable and the text numbers of their captions. Identified and ordered by ID. Serialisable under
// its class name. A value: copy it freely.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table Measures, in SELECT order.
#define PBZ_MEASURES_COLUMNS(COLUMN)                                                                                      \
    COLUMN(Long, ID, .Key()) /* the measure (ModelMeasures.MeasureID) */                                                  \
    COLUMN(Text, Name, .Bracketed()) /* its name as stored */                                                             \
    COLUMN(Long, NameTextNumber, ) /* text number of its caption */                                                       \
    COLUMN(Text, Variable, .Bracketed()) /* its variable name as stored */                                                \
    COLUMN(Long, VariableTextNumber, ) /* text number of the variable's caption, under which a model lists the measure */

class CPbzMeasuresData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzMeasuresData)
public:
    // Texts empty, numbers 0.
    CPbzMeasuresData() { Init(); }
    // The identifying column; every other member at its default.
    explicit CPbzMeasuresData(const long& lID);

    DBI_FIELDS(PBZ_MEASURES_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzMeasuresData)
