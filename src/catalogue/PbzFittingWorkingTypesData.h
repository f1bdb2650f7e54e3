#pragma once

// CPbzFittingWorkingTypesData: one row of table "FittingWorkingTypes" (logical database "WindowsFittings"):
// a working type of a window fitting type under a use case. Identified by all three columns, ordered by them
// in this order. Serialisable under its class name. A value: copy it freely.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table FittingWorkingTypes, in SELECT order.
#define PBZ_FITTINGWORKINGTYPES_COLUMNS(COLUMN)                                     \
    COLUMN(Long, FittingTypeID, .Key()) /* window fitting type (FittingTypes.ID) */ \
    COLUMN(Long, PbzUseCaseID, .Key()) /* use case (PbzUseCases.ID) */              \
    COLUMN(Long, WorkingTypeID, .Key()) /* working type (WorkingsTypes.ID) */

class CPbzFittingWorkingTypesData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzFittingWorkingTypesData)
public:
    // Every number 0.
    CPbzFittingWorkingTypesData() { Init(); }
    // Every column.
    CPbzFittingWorkingTypesData(const long& lFittingTypeID, const long& lPbzUseCaseID,
                                const long& lWorkingTypeID);

    DBI_FIELDS(PBZ_FITTINGWORKINGTYPES_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzFittingWorkingTypesData)
