#pragma once

// CPbzModelWorkingsData: one row of table "ModelWorkings" (logical database "WindowsFittings"): which
// working (macro rows of Workings) machines a model for a system, profile type, working type and use case.
// Identified by all six columns, ordered by them in column order. Serialisable under its class name. A
// value: copy it freely.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table ModelWorkings, in SELECT order.
#define PBZ_MODELWORKINGS_COLUMNS(COLUMN)                                                         \
    COLUMN(Long, ModelID, .Key()) /* the model (FittingModels.ModelID) */                         \
    COLUMN(Long, SystemID, .Key()) /* profile system */                                           \
    COLUMN(Long, ProfileType, .Key()) /* profile type; -1 in a row stands for any */              \
    COLUMN(Long, WorkingID, .Key()) /* the macro rows to use (Workings.ID) */                     \
    COLUMN(Long, WorkingTypeID, .Key()) /* working type (WorkingsTypes.ID) */                     \
    COLUMN(Long, PbzUseCaseID, .Key()) /* use case (PbzUseCases.ID); 0 in a row stands for any */

class CPbzModelWorkingsData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzModelWorkingsData)
public:
    // Every number 0.
    CPbzModelWorkingsData() { Init(); }
    // Every column; the profile type comes second, the system third.
    CPbzModelWorkingsData(const long& lModelID, const long& lProfileType, const long& lSystemID,
                          const long& lWorkingID, const long& lWorkingTypeID, const long& lPbzUseCaseID);

    DBI_FIELDS(PBZ_MODELWORKINGS_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzModelWorkingsData)
