#include "worktypes/WorkType6Data.h"

// Declared in the order of the dump: the members in their order, the measures in numeric order.
// The work number only joins the two tables; it is not part of what a rule says.
const CDbiRecordColumns<CPbzWorkType6Data>& CPbzWorkType6Data::GetColumns()
{
    using R = CPbzWorkType6Data;
    static const CDbiRecordColumns<R> s_columns(nullptr, {
        DBI_TEXT(R, Article).Key(),
        DBI_LONG(R, WorkNumber).NotDumped().NotAllEqual(),
        DBI_DOUBLE(R, EDoorOpenerOffset),
        DBI_DOUBLE(R, LeverDoorHandleOutsideOffset),
        DBI_DOUBLE(R, LockingPlateOffset),
        DBI_DOUBLE(R, TurningHandleOffset),
        DBI_DOUBLE(R, HandleOffsetYPassiveLeaf),
        DBI_DOUBLE(R, BoltOffset),
        DBI_DOUBLE(R, LockBoltDistance),
        DBI_DOUBLE(R, LockHandleHeight),
        DBI_LONG(R, Macro),
        DBI_TEXT(R, ReferencPoint),
        DBI_LONG(R, Type),
        DBI_DOUBLE(R, XCylinderOffset),
        DBI_DOUBLE(R, YCylinderOffset),
        DBI_TEXT(R, Mass1),
        DBI_TEXT(R, Mass2),
        DBI_TEXT(R, Mass3),
        DBI_TEXT(R, Mass4),
        DBI_TEXT(R, Mass5),
        DBI_TEXT(R, Mass6),
        DBI_TEXT(R, Mass7),
        DBI_TEXT(R, Mass8),
        DBI_TEXT(R, Mass9),
        DBI_TEXT(R, Mass10),
        DBI_TEXT(R, Mass11),
        DBI_TEXT(R, Mass12),
        DBI_TEXT(R, Description),
        DBI_LONG(R, PBZUseCaseID),
        DBI_LONG(R, Position),
        DBI_LONG(R, ProfileFaceFitted),
        DBI_LONG(R, System),
        DBI_LONG(R, TableNumber),
    });
    return s_columns;
}

CPbzWorkType6Data::CPbzWorkType6Data(const CString& strArticle) : CPbzWorkType6Data()
{
    m_strArticle = strArticle;
}
