#pragma once

// CPbzFittingsTypeModelsData: one row of table "FittingTypeModels" (logical database "WindowsFittings"):
// links a model to its window fitting type. Identified and ordered by FittingModelID. Serialisable under its
// class name. A value: copy it freely.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table FittingTypeModels, in SELECT order.
#define PBZ_FITTINGSTYPEMODELS_COLUMNS(COLUMN)                                    \
    COLUMN(Long, FittingModelID, .Key()) /* a model (FittingModels.ModelID) */    \
    COLUMN(Long, FittingTypeID, ) /* its window fitting type (FittingTypes.ID) */

class CPbzFittingsTypeModelsData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzFittingsTypeModelsData)
public:
    // Every number 0.
    CPbzFittingsTypeModelsData() { Init(); }
    // The identifying column; every other member at its default.
    explicit CPbzFittingsTypeModelsData(const long& lFittingModelID);

    DBI_FIELDS(PBZ_FITTINGSTYPEMODELS_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzFittingsTypeModelsData)
