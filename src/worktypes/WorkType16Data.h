#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of the record, in member order.
#define PBZ_WORKTYPE16_COLUMNS(COLUMN)     \
    COLUMN(Long, Macro, )                  \
    PBZ_MASS_COLUMNS_NUMERIC(COLUMN)       \
    COLUMN(Long, OpeningDirection, .Key()) \
    COLUMN(Text, ReferencPoint, .Key())    \
    COLUMN(Long, TableNumber, )            \
    COLUMN(Text, Article, )                \
    COLUMN(Text, Profile, )                \
    COLUMN(Long, System, )                 \
    COLUMN(Long, WorkNumber, .Key())

// One rule of work type 16 as the joined recordset delivers it: an A row (WorkType16A) with one of its B rows
// (WorkType16B). It does not carry A's InstallationType, which keeps its stored value when a pair is changed
// (empty in a new pair). Not serialisable. A value. Identified and ordered by OpeningDirection, ReferencPoint
// and WorkNumber: the article plays no part.
class CPbzWorkType16Data : public CEavObject
{
    DBI_RECORD(CPbzWorkType16Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType16Data() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType16Data(const long& lOpeningDirection, const CString& strReferencPoint,
                       const long& lWorkNumber);

    DBI_FIELDS(PBZ_WORKTYPE16_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType16Data)
