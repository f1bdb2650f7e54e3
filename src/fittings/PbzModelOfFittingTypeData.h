#pragma once

// CPbzModelOfFittingTypeData: one row of table "PbzModelOfFittingType": a model of a door-fitting
// type, by the text number of the model. Rows compare by fitting type, then text number.
// Not serialisable: the table takes no part in backups. A value: copy it freely.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"

// The columns, in SELECT order.
#define PBZ_MODEL_OF_FITTING_TYPE_COLUMNS(COLUMN) \
    COLUMN(Long, FittingTypeID, .Key())    \
    COLUMN(Text, Modell, )                 \
    COLUMN(Long, TextNumber, .Key())

class CPbzModelOfFittingTypeData : public CEavObject
{
    DBI_RECORD(CPbzModelOfFittingTypeData)
public:
    CPbzModelOfFittingTypeData() { Init(); }
    CPbzModelOfFittingTypeData(const long& lFittingTypeID, const long& lTextNumber);
    CPbzModelOfFittingTypeData(const CPbzModelOfFittingTypeData& other) = default;
    CPbzModelOfFittingTypeData& operator=(const CPbzModelOfFittingTypeData& other) = default;
    ~CPbzModelOfFittingTypeData() override = default;

    DBI_FIELDS(PBZ_MODEL_OF_FITTING_TYPE_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzModelOfFittingTypeData)

// The recordset of the table (logical database "PBZ", fixed: it does not follow the database switch).
using CPbzModelOfFittingTypeSet = CDbiTableSet<CPbzModelOfFittingTypeData>;
