#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of the record, in the order of its dump.
#define PBZ_WORKTYPE21_COLUMNS(COLUMN)                   \
    COLUMN(Text, Article, .Key())                        \
    COLUMN(Long, WorkNumber, .NotDumped().NotAllEqual()) \
    PBZ_MASS_COLUMNS_NUMERIC(COLUMN)                     \
    COLUMN(Text, Distance, )                             \
    COLUMN(Long, Type, )                                 \
    COLUMN(Long, Macro, )                                \
    COLUMN(Long, PBZUseCaseID, )                         \
    COLUMN(Text, ReferencPoint, )                        \
    COLUMN(Long, TableNumber, )                          \
    COLUMN(Long, InstallationType, )

// One rule of work type 21 as the joined recordset delivers it: an A row (WorkType21A) with one of its B rows
// (WorkType21B). Macro, PBZUseCaseID, TableNumber and InstallationType are A's doubles as whole numbers (cut
// toward zero); B's own InstallationType is not carried and keeps its stored value (0.0 in a new pair). Not
// serialisable. A value. Identified and ordered by Article alone; IsAllEqual and the dump leave out
// WorkNumber.
class CPbzWorkType21Data : public CEavObject
{
    DBI_RECORD(CPbzWorkType21Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType21Data() { Init(); }
    // The article; every other member at its default.
    explicit CPbzWorkType21Data(const CString& strArticle);

    DBI_FIELDS(PBZ_WORKTYPE21_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType21Data)
