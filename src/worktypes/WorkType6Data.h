#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of the record, in member order.
#define PBZ_WORKTYPE6_COLUMNS(COLUMN)                       \
    COLUMN(Text, Article, .Key())                           \
    COLUMN(Long, WorkNumber, .NotDumped().NotAllEqual())    \
    COLUMN(Double, EDoorOpenerOffset, )                     \
    COLUMN(Double, LeverDoorHandleOutsideOffset, )          \
    COLUMN(Double, LockingPlateOffset, )                    \
    COLUMN(Double, TurningHandleOffset, )                   \
    COLUMN(Double, HandleOffsetYPassiveLeaf, )              \
    COLUMN(Double, BoltOffset, )                            \
    COLUMN(Double, LockBoltDistance, )                      \
    COLUMN(Double, LockHandleHeight, )                      \
    COLUMN(Long, Macro, )                                   \
    COLUMN(Text, ReferencPoint, )                           \
    COLUMN(Long, Type, )                                    \
    COLUMN(Double, XCylinderOffset, )                       \
    COLUMN(Double, YCylinderOffset, )                       \
    PBZ_MASS_COLUMNS_NUMERIC(COLUMN)                        \
    COLUMN(Text, Description, )                             \
    COLUMN(Long, PBZUseCaseID, )                            \
    COLUMN(Long, Position, )                                \
    COLUMN(Long, ProfileFaceFitted, )                       \
    COLUMN(Long, System, )                                  \
    COLUMN(Long, TableNumber, )

// One rule of work type 6 as the joined recordset delivers it: an A row (WorkType6A) with one of its
// B rows (WorkType6B). Macro, Position, System and TableNumber are whole numbers here (the A table's
// doubles cut toward zero). Description is stored in neither table. Not serialisable. A value.
// Identified and ordered by Article alone; IsAllEqual and the dump leave out WorkNumber.
class CPbzWorkType6Data : public CEavObject
{
    DBI_RECORD(CPbzWorkType6Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType6Data() { Init(); }
    // The article; every other member at its default.
    explicit CPbzWorkType6Data(const CString& strArticle);

    DBI_FIELDS(PBZ_WORKTYPE6_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType6Data)
