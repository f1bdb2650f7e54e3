#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of the record, in member order.
#define PBZ_WORKTYPE18_COLUMNS(COLUMN) \
    COLUMN(Text, Article, .Key())      \
    COLUMN(Long, System, .Key())       \
    COLUMN(Long, Type, )               \
    COLUMN(Long, WorkNumber, )         \
    COLUMN(Long, DoorMiddleCut, )      \
    COLUMN(Text, Lock, )               \
    COLUMN(Long, LockType, )           \
    COLUMN(Long, Macro, )              \
    PBZ_MASS_COLUMNS_NUMERIC(COLUMN)   \
    COLUMN(Text, Profile, )            \
    COLUMN(Text, RebateProfile, )      \
    COLUMN(Long, PBZUseCaseID, )       \
    COLUMN(Long, Profil_PBZ, )         \
    COLUMN(Text, ReferencPoint, )      \
    COLUMN(Long, TableNumber, )

// One rule of work type 18 as the joined recordset delivers it: an A row (WorkType18A) with one of its B rows
// (WorkType18B). It does not carry B's running number LfdNr: a new pair gets the next free one, a changed
// pair keeps its own. Not serialisable. A value. Identified and ordered by Article and System.
class CPbzWorkType18Data : public CEavObject
{
    DBI_RECORD(CPbzWorkType18Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType18Data() { Init(); }
    // Article, system and work number; every other member at its default.
    CPbzWorkType18Data(const CString& strArticle, const long& lSystem, const long& lWorkNumber);

    DBI_FIELDS(PBZ_WORKTYPE18_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType18Data)
