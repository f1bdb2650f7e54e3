#pragma once

// CPbzFittingModelsData: one row of table "FittingModels" (logical database "WindowsFittings"): a model of
// window fittings: its description and the text number of its sub use case. Identified and ordered by
// ModelID. Serialisable under its class name. A value: copy it freely.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table FittingModels, in SELECT order.
#define PBZ_FITTINGMODELS_COLUMNS(COLUMN)                                                                                     \
    COLUMN(Text, Description, ) /* the model's description */                                                                 \
    COLUMN(Long, ModelID, .Key()) /* the model */                                                                             \
    COLUMN(Long, SubUseCaseID, ) /* text number of the model's sub use case; the host may name a window fitting type by it */

class CPbzFittingModelsData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzFittingModelsData)
public:
    // Texts empty, numbers 0.
    CPbzFittingModelsData() { Init(); }
    // The identifying column; every other member at its default.
    explicit CPbzFittingModelsData(const long& lModelID);

    DBI_FIELDS(PBZ_FITTINGMODELS_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzFittingModelsData)
