#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of the record, in member order.
#define PBZ_WORKTYPE4_COLUMNS(COLUMN)                       \
    COLUMN(Text, Article, .Key())                           \
    COLUMN(Long, Type, )                                    \
    COLUMN(Long, WorkNumber, )                              \
    COLUMN(Long, Macro, )                                   \
    PBZ_MASS_COLUMNS_NUMERIC(COLUMN)                        \
    COLUMN(Long, OpeningDirection, )                        \
    COLUMN(Long, PanelVent, )                               \
    COLUMN(Long, PBZUseCaseID, )                            \
    COLUMN(Text, ReferencPoint, )                           \
    COLUMN(Long, System, )                                  \
    COLUMN(Long, TableNumber, )

// One rule of work type 4 as the joined recordset delivers it: an A row (WorkType4A) with one of its
// B rows (WorkType4B); it carries every column of both. Not serialisable. A value. Identified and
// ordered by Article alone, so the rules of one article are equal whatever their working.
class CPbzWorkType4Data : public CEavObject
{
    DBI_RECORD(CPbzWorkType4Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType4Data() { Init(); }
    // The article; every other member at its default.
    explicit CPbzWorkType4Data(const CString& strArticle);

    DBI_FIELDS(PBZ_WORKTYPE4_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType4Data)
