#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of the record, in member order.
#define PBZ_WORKTYPE5_COLUMNS(COLUMN)                       \
    COLUMN(Text, Article, .Key())                           \
    COLUMN(Long, Type, )                                    \
    COLUMN(Long, WorkNumber, )                              \
    COLUMN(Long, Macro, )                                   \
    PBZ_MASS_COLUMNS_NUMERIC(COLUMN)                        \
    COLUMN(Long, PBZUseCaseID, )                            \
    COLUMN(Long, ProfileFaceFitted, )                       \
    COLUMN(Text, ReferencPoint, )                           \
    COLUMN(Long, System, )                                  \
    COLUMN(Long, TableNumber, )

// One rule of work type 5 as the joined recordset delivers it: an A row (WorkType5A) with one of its
// B rows (WorkType5B); it carries every column of both. Not serialisable. A value. Identified and
// ordered by Article alone.
class CPbzWorkType5Data : public CEavObject
{
    DBI_RECORD(CPbzWorkType5Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType5Data() { Init(); }
    // The article; every other member at its default.
    explicit CPbzWorkType5Data(const CString& strArticle);

    DBI_FIELDS(PBZ_WORKTYPE5_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType5Data)
