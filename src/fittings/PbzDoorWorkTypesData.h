#pragma once

// CPbzDoorWorkTypesData: one row of table "DoorFittingsWorkTypes": a door-fitting work type and the
// text number of its caption. Rows compare by work type.
// Not serialisable: the table takes no part in backups. A value: copy it freely.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"

// The columns, in SELECT order.
#define PBZ_DOOR_WORK_TYPES_COLUMNS(COLUMN) \
    COLUMN(Long, TextNumber, )             \
    COLUMN(Long, WorkTypeID, .Key())

class CPbzDoorWorkTypesData : public CEavObject
{
    DBI_RECORD(CPbzDoorWorkTypesData)
public:
    CPbzDoorWorkTypesData() { Init(); }
    CPbzDoorWorkTypesData(const long& lWorkTypeID);
    CPbzDoorWorkTypesData(const CPbzDoorWorkTypesData& other) = default;
    CPbzDoorWorkTypesData& operator=(const CPbzDoorWorkTypesData& other) = default;
    ~CPbzDoorWorkTypesData() override = default;

    DBI_FIELDS(PBZ_DOOR_WORK_TYPES_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzDoorWorkTypesData)

// The recordset of the table (logical database "PBZ", fixed: it does not follow the database switch).
using CPbzDoorWorkTypesSet = CDbiTableSet<CPbzDoorWorkTypesData>;
