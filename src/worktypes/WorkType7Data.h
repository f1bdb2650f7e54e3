#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of table WorkType7, in SELECT order.
#define PBZ_WORKTYPE7_COLUMNS(COLUMN)                       \
    COLUMN(Text, Article, )                                 \
    COLUMN(Long, LfdNr, .Key())                             \
    COLUMN(Long, Macro, )                                   \
    PBZ_MASS_COLUMNS(COLUMN)                                \
    COLUMN(Long, PBZUseCaseID, )                            \
    COLUMN(Text, ReferencPoint, )                           \
    COLUMN(Long, System, .Bracketed())                      \
    COLUMN(Long, TableNumber, )                             \
    COLUMN(Long, Type, .Bracketed())

// One rule of work type 7 (table WorkType7). A value. Identified and ordered by its running number
// LfdNr alone.
class CPbzWorkType7Data : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType7Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType7Data() { Init(); }
    // The running number; every other member at its default.
    explicit CPbzWorkType7Data(const long& lLfdNr);

    DBI_FIELDS(PBZ_WORKTYPE7_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType7Data)
