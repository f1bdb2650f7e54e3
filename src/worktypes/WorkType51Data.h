#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of table WorkType51, in SELECT order.
#define PBZ_WORKTYPE51_COLUMNS(COLUMN) \
    COLUMN(Text, Article, )            \
    COLUMN(Long, InstallationType, )   \
    COLUMN(Long, LfdNr, .Key())        \
    COLUMN(Long, Macro, )              \
    PBZ_MASS_COLUMNS(COLUMN)           \
    COLUMN(Long, PBZUseCaseID, )       \
    COLUMN(Text, Profile, )            \
    COLUMN(Text, ReferencPoint, )      \
    COLUMN(Long, System, .Bracketed()) \
    COLUMN(Long, TableNumber, )        \
    COLUMN(Long, Type, .Bracketed())

// One rule of work type 51 (table WorkType51). A value. Identified and ordered by its running number LfdNr
// alone.
class CPbzWorkType51Data : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType51Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType51Data() { Init(); }
    // The running number; every other member at its default.
    explicit CPbzWorkType51Data(const long& lLfdNr);

    DBI_FIELDS(PBZ_WORKTYPE51_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType51Data)
