#pragma once

// CPbzMeasuresDescriptionData: one row of table "MeasuresDescription" (logical database "WindowsFittings"):
// the description text of a measure description number. Identified and ordered by TextNumber. Serialisable
// under its class name. A value: copy it freely.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table MeasuresDescription, in SELECT order.
#define PBZ_MEASURESDESCRIPTION_COLUMNS(COLUMN)                                          \
    COLUMN(Text, Text, ) /* description text */                                          \
    COLUMN(Long, TextNumber, .Key()) /* its key (ModelMeasures.DescriptionTextNumber) */

class CPbzMeasuresDescriptionData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzMeasuresDescriptionData)
public:
    // Texts empty, numbers 0.
    CPbzMeasuresDescriptionData() { Init(); }
    // The identifying column; every other member at its default.
    explicit CPbzMeasuresDescriptionData(const long& lTextNumber);

    DBI_FIELDS(PBZ_MEASURESDESCRIPTION_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzMeasuresDescriptionData)
