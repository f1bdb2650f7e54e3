#include "worktypes/WorkType6BData.h"

const CDbiRecordColumns<CPbzWorkType6BData>& CPbzWorkType6BData::GetColumns()
{
    using R = CPbzWorkType6BData;
    static const CDbiRecordColumns<R> s_columns(L"WorkType6B", {
        DBI_DOUBLE(R, EDoorOpenerOffset),
        DBI_DOUBLE(R, HandleOffsetYPassiveLeaf),
        DBI_DOUBLE(R, LeverDoorHandleOutsideOffset),
        DBI_DOUBLE(R, LockingPlateOffset),
        DBI_DOUBLE(R, TurningHandleOffset),
        DBI_LONG(R, Type).Bracketed(),
        DBI_LONG(R, WorkNumber).Key(),
        DBI_DOUBLE(R, XCylinderOffset),
        DBI_DOUBLE(R, YCylinderOffset),
        DBI_DOUBLE(R, BoltOffset),
        DBI_DOUBLE(R, LockBoltDistance),
        DBI_DOUBLE(R, LockHandleHeight),
    });
    return s_columns;
}

CPbzWorkType6BData::CPbzWorkType6BData(const long& lWorkNumber) : CPbzWorkType6BData()
{
    m_lWorkNumber = lWorkNumber;
}
