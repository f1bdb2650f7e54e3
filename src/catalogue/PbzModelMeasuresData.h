#pragma once

// CPbzModelMeasuresData: one row of table "ModelMeasures" (logical database "WindowsFittings"): the value of
// one measure for one model, with its description. Identified by MeasureID and ModelID, ordered by
// MeasureID, then ModelID; Value compares by exact floating-point equality in IsAllEqual. Serialisable under
// its class name. A value: copy it freely.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table ModelMeasures, in SELECT order.
#define PBZ_MODELMEASURES_COLUMNS(COLUMN)                                                                     \
    COLUMN(Long, DescriptionTextNumber, ) /* description (MeasuresDescription.TextNumber); 0 or less: none */ \
    COLUMN(Text, DescriptionTextOhneNumber, ) /* description text held in the row itself */                   \
    COLUMN(Long, MeasureID, .Key()) /* the measure (Measures.ID); 0 or less: none */                          \
    COLUMN(Long, ModelID, .Key()) /* the model (FittingModels.ModelID) */                                     \
    COLUMN(Double, Value, .Bracketed()) /* the measure's value for the model */

class CPbzModelMeasuresData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzModelMeasuresData)
public:
    // Texts empty, numbers 0.
    CPbzModelMeasuresData() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzModelMeasuresData(const long& lMeasureID, const long& lModelID);

    DBI_FIELDS(PBZ_MODELMEASURES_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzModelMeasuresData)
