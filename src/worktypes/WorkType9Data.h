#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of the record, in member order.
#define PBZ_WORKTYPE9_COLUMNS(COLUMN)                       \
    COLUMN(Text, Article, .Key())                           \
    COLUMN(Long, InstallationType, )                        \
    COLUMN(Long, WorkNumber, .NotDumped().NotAllEqual())    \
    COLUMN(Long, Macro, )                                   \
    COLUMN(Text, ReferencPoint, )                           \
    COLUMN(Long, System, )                                  \
    COLUMN(Long, TableNumber, )                             \
    PBZ_MASS_COLUMNS_NUMERIC(COLUMN)

// One rule of work type 9 as the joined recordset delivers it: an A row (WorkType9A) with one of its
// B rows (WorkType9B); it carries every column of both. Not serialisable. A value. Identified and
// ordered by Article alone; IsAllEqual and the dump leave out WorkNumber.
class CPbzWorkType9Data : public CEavObject
{
    DBI_RECORD(CPbzWorkType9Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType9Data() { Init(); }
    // The article; every other member at its default.
    explicit CPbzWorkType9Data(const CString& strArticle);

    DBI_FIELDS(PBZ_WORKTYPE9_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType9Data)
