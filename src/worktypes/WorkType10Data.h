#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"

// One rule of work type 10 as the joined recordset delivers it: an A row (WorkType10A) with one of its
// B rows (WorkType10B); it carries every column of both. Not serialisable. A value. Identified and
// ordered by Article alone; the dump leaves out WorkNumber, IsAllEqual compares it. Its LockType
// starts at 0 (the B row's at 30404); the joined recordset copies it unchanged both ways.
class CPbzWorkType10Data : public CEavObject
{
    DBI_RECORD(CPbzWorkType10Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType10Data() { Init(); }
    // The article; every other member at its default.
    explicit CPbzWorkType10Data(const CString& strArticle);

    DBI_TEXT_FIELD(Article)
    DBI_LONG_FIELD(WorkNumber)
    DBI_LONG_FIELD(InstallationType)
    DBI_LONG_FIELD(LockType)
    DBI_LONG_FIELD(Macro)
    DBI_TEXT_FIELD_BY_VALUE(Mass1)
    DBI_TEXT_FIELD_BY_VALUE(Mass2)
    DBI_TEXT_FIELD(Mass3)
    DBI_TEXT_FIELD(Mass4)
    DBI_TEXT_FIELD(Mass5)
    DBI_TEXT_FIELD(Mass6)
    DBI_TEXT_FIELD(Mass7)
    DBI_TEXT_FIELD(Mass8)
    DBI_TEXT_FIELD(Mass9)
    DBI_TEXT_FIELD(Mass10)
    DBI_TEXT_FIELD(Mass11)
    DBI_TEXT_FIELD(Mass12)
    DBI_TEXT_FIELD(ReferencPoint)
    DBI_LONG_FIELD(System)
    DBI_LONG_FIELD(TableNumber)
};
