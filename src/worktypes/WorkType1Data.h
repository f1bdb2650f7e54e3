#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of the record, in member order.
#define PBZ_WORKTYPE1_COLUMNS(COLUMN)                       \
    COLUMN(Text, Article, .Key())                           \
    PBZ_MASS_COLUMNS_NUMERIC(COLUMN)                        \
    COLUMN(Long, OpeningDirection, )                        \
    COLUMN(Long, System, )                                  \
    COLUMN(Long, Type, )                                    \
    COLUMN(Long, I_Side, )                                  \
    COLUMN(Long, InstallationType, )                        \
    COLUMN(Long, Macro, )                                   \
    COLUMN(Long, Profil_PBZ, )                              \
    COLUMN(Text, ReferencPoint, )                           \
    COLUMN(Long, TableNumber, )                             \
    COLUMN(Long, WorkNumber, .Key())

// One rule of work type 1 as the joined recordset delivers it: an A row (WorkType1A) with one of its
// B rows (WorkType1B). It does not carry A's Type2 or B's Description. Not serialisable: backups hold
// the A and B rows. A value. Identified by Article and WorkNumber (also the order of <).
class CPbzWorkType1Data : public CEavObject
{
    DBI_RECORD(CPbzWorkType1Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType1Data() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType1Data(const CString& strArticle, const long& lWorkNumber);

    DBI_FIELDS(PBZ_WORKTYPE1_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType1Data)
