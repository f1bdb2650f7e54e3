#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of the record, in member order.
#define PBZ_WORKTYPE10_COLUMNS(COLUMN)                      \
    COLUMN(Text, Article, .Key())                           \
    COLUMN(Long, WorkNumber, .NotDumped())                  \
    COLUMN(Long, InstallationType, )                        \
    COLUMN(Long, LockType, )                                \
    COLUMN(Long, Macro, )                                   \
    PBZ_MASS_COLUMNS_NUMERIC(COLUMN)                        \
    COLUMN(Text, ReferencPoint, )                           \
    COLUMN(Long, System, )                                  \
    COLUMN(Long, TableNumber, )

// One rule of work type 10 as the joined recordset delivers it: an A row (WorkType10A) with one of its
// B rows (WorkType10B); it carries every column of both. Not serialisable. A value. Identified and
// ordered by Article alone; the dump leaves out WorkNumber, IsAllEqual compares it. Its LockType
// starts at 0 (the B row's at 30404); the joined recordset copies it unchanged both ways.
class CPbzWorkType10Data : public CEavObject
{
    DBI_RECORD(CPbzWorkType10Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType10Data() { Init(); }
    // The article; every other member at its default.
    explicit CPbzWorkType10Data(const CString& strArticle);

    DBI_FIELDS(PBZ_WORKTYPE10_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType10Data)
