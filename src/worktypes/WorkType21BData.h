#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of table WorkType21B, in SELECT order.
#define PBZ_WORKTYPE21B_COLUMNS(COLUMN) \
    COLUMN(Text, Distance, )            \
    COLUMN(Double, InstallationType, )  \
    PBZ_MASS_COLUMNS(COLUMN)            \
    COLUMN(Long, WorkNumber, .Key())

// The measure part of a rule of work type 21 (table WorkType21B): a distance, an installation type (a double)
// and the twelve measures, joined to its A row by WorkNumber. A value. Identified and ordered by WorkNumber
// alone, so the find by key stands on the first row of a work number.
class CPbzWorkType21BData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType21BData)
public:
    // Texts empty, numbers 0.
    CPbzWorkType21BData() { Init(); }
    // The work number; every other member at its default.
    explicit CPbzWorkType21BData(const long& lWorkNumber);

    DBI_FIELDS(PBZ_WORKTYPE21B_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType21BData)
