#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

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

    DBI_DOUBLE_FIELD(EDoorOpenerOffset)
    DBI_DOUBLE_FIELD(HandleOffsetYPassiveLeaf)
    DBI_DOUBLE_FIELD(BoltOffset)
    DBI_DOUBLE_FIELD(LockBoltDistance)
    DBI_DOUBLE_FIELD(LockHandleHeight)
    DBI_DOUBLE_FIELD(LeverDoorHandleOutsideOffset)
    DBI_DOUBLE_FIELD(LockingPlateOffset)
    DBI_DOUBLE_FIELD(TurningHandleOffset)
    DBI_LONG_FIELD(Type)
    DBI_LONG_FIELD(WorkNumber)
    DBI_DOUBLE_FIELD(XCylinderOffset)
    DBI_DOUBLE_FIELD(YCylinderOffset)
};
