#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table WorkType6B, in SELECT order.
#define PBZ_WORKTYPE6B_COLUMNS(COLUMN)                      \
    COLUMN(Double, EDoorOpenerOffset, )                     \
    COLUMN(Double, HandleOffsetYPassiveLeaf, )              \
    COLUMN(Double, LeverDoorHandleOutsideOffset, )          \
    COLUMN(Double, LockingPlateOffset, )                    \
    COLUMN(Double, TurningHandleOffset, )                   \
    COLUMN(Long, Type, .Bracketed())                        \
    COLUMN(Long, WorkNumber, .Key())                        \
    COLUMN(Double, XCylinderOffset, )                       \
    COLUMN(Double, YCylinderOffset, )                       \
    COLUMN(Double, BoltOffset, )                            \
    COLUMN(Double, LockBoltDistance, )                      \
    COLUMN(Double, LockHandleHeight, )

// The lock part of a rule of work type 6 (table WorkType6B): the fitting type and ten measures of the
// lock (offsets, distances, heights), joined to its A rows by WorkNumber. A value. Identified and
// ordered by WorkNumber alone.
class CPbzWorkType6BData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType6BData)
public:
    // Numbers 0.
    CPbzWorkType6BData() { Init(); }
    // The work number; every other member at its default.
    explicit CPbzWorkType6BData(const long& lWorkNumber);

    DBI_FIELDS(PBZ_WORKTYPE6B_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType6BData)
