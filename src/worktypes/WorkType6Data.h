#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"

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

    DBI_TEXT_FIELD(Article)
    DBI_LONG_FIELD(WorkNumber)
    DBI_DOUBLE_FIELD(EDoorOpenerOffset)
    DBI_DOUBLE_FIELD(LeverDoorHandleOutsideOffset)
    DBI_DOUBLE_FIELD(LockingPlateOffset)
    DBI_DOUBLE_FIELD(TurningHandleOffset)
    DBI_DOUBLE_FIELD(HandleOffsetYPassiveLeaf)
    DBI_DOUBLE_FIELD(BoltOffset)
    DBI_DOUBLE_FIELD(LockBoltDistance)
    DBI_DOUBLE_FIELD(LockHandleHeight)
    DBI_LONG_FIELD(Macro)
    DBI_TEXT_FIELD(ReferencPoint)
    DBI_LONG_FIELD(Type)
    DBI_DOUBLE_FIELD(XCylinderOffset)
    DBI_DOUBLE_FIELD(YCylinderOffset)
    DBI_TEXT_FIELD(Mass1)
    DBI_TEXT_FIELD(Mass10)
    DBI_TEXT_FIELD(Mass11)
    DBI_TEXT_FIELD(Mass12)
    DBI_TEXT_FIELD(Mass2)
    DBI_TEXT_FIELD(Mass3)
    DBI_TEXT_FIELD(Mass4)
    DBI_TEXT_FIELD(Mass5)
    DBI_TEXT_FIELD(Mass6)
    DBI_TEXT_FIELD(Mass7)
    DBI_TEXT_FIELD(Mass8)
    DBI_TEXT_FIELD(Mass9)
    DBI_TEXT_FIELD(Description)
    DBI_LONG_FIELD(PBZUseCaseID)
    DBI_LONG_FIELD(Position)
    DBI_LONG_FIELD(ProfileFaceFitted)
    DBI_LONG_FIELD(System)
    DBI_LONG_FIELD(TableNumber)
};
