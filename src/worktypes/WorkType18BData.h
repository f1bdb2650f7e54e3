#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of table WorkType18B, in SELECT order.
#define PBZ_WORKTYPE18B_COLUMNS(COLUMN) \
    COLUMN(Long, DoorMiddleCut, )       \
    COLUMN(Long, LfdNr, .Key())         \
    COLUMN(Text, Lock, .Bracketed())    \
    COLUMN(Long, LockType, )            \
    COLUMN(Long, Macro, )               \
    PBZ_MASS_COLUMNS(COLUMN)            \
    COLUMN(Long, PBZUseCaseID, )        \
    COLUMN(Long, Profil_PBZ, )          \
    COLUMN(Text, Profile, )             \
    COLUMN(Text, RebateProfile, )       \
    COLUMN(Text, ReferencPoint, )       \
    COLUMN(Long, TableNumber, )         \
    COLUMN(Long, WorkNumber, )

// The rule row of work type 18 (table WorkType18B): lock, door and profile selectors, macro and measures
// under a running number LfdNr of its own, joined to its A rows by WorkNumber. A value. Identified and
// ordered by LfdNr alone.
class CPbzWorkType18BData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType18BData)
public:
    // Texts empty, numbers 0.
    CPbzWorkType18BData() { Init(); }
    // The running number; every other member at its default.
    explicit CPbzWorkType18BData(const long& lLfdNr);

    DBI_FIELDS(PBZ_WORKTYPE18B_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType18BData)
