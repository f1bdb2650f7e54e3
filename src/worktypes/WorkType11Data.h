#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of the record, in member order.
#define PBZ_WORKTYPE11_COLUMNS(COLUMN)     \
    COLUMN(Text, Article, .Key())          \
    COLUMN(Long, Type, )                   \
    COLUMN(Long, WorkNumber, .NotDumped()) \
    PBZ_MASS_COLUMNS_NUMERIC(COLUMN)       \
    COLUMN(Long, System, .Key())           \
    COLUMN(Long, PBZUseCaseID, .Key())     \
    COLUMN(Long, InstallationType, )       \
    COLUMN(Long, Macro, )                  \
    COLUMN(Text, ReferencPoint, )          \
    COLUMN(Long, TableNumber, )

// One rule of work type 11 as the joined recordset delivers it: an A row (WorkType11A) with one of its B rows
// (WorkType11B). It carries neither table's Description (an update writes the host's text of Type into both)
// and one System, A's, which an update writes into both rows. Not serialisable. A value. Identified by
// Article, System and PBZUseCaseID but ordered by Article and System only, so two rules that differ only in
// their use case are unequal and neither is less. The dump leaves out WorkNumber, IsAllEqual compares it.
class CPbzWorkType11Data : public CEavObject
{
    DBI_RECORD(CPbzWorkType11Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType11Data() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType11Data(const CString& strArticle, const long& lSystem);

    DBI_FIELDS(PBZ_WORKTYPE11_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType11Data)
