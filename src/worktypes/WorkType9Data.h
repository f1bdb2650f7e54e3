#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"

// One rule of work type 9 as the joined recordset delivers it: an A row (WorkType9A) with one of its
// B rows (WorkType9B); it carries every column of both. Not serialisable. A value. Identified and
// ordered by Article alone; IsAllEqual and the dump leave out WorkNumber.
class CPbzWorkType9Data : public CEavObject
{
    DBI_RECORD(CPbzWorkType9Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType9Data() { Init(); }
    // The article; every other member at its default.
    explicit CPbzWorkType9Data(const CString& strArticle);

    DBI_TEXT_FIELD(Article)
    DBI_LONG_FIELD(InstallationType)
    DBI_LONG_FIELD(WorkNumber)
    DBI_LONG_FIELD(Macro)
    DBI_TEXT_FIELD(ReferencPoint)
    DBI_LONG_FIELD(System)
    DBI_LONG_FIELD(TableNumber)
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
};
