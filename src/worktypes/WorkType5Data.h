#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"

// One rule of work type 5 as the joined recordset delivers it: an A row (WorkType5A) with one of its
// B rows (WorkType5B); it carries every column of both. Not serialisable. A value. Identified and
// ordered by Article alone.
class CPbzWorkType5Data : public CEavObject
{
    DBI_RECORD(CPbzWorkType5Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType5Data() { Init(); }
    // The article; every other member at its default.
    explicit CPbzWorkType5Data(const CString& strArticle);

    DBI_TEXT_FIELD(Article)
    DBI_LONG_FIELD(Type)
    DBI_LONG_FIELD(WorkNumber)
    DBI_LONG_FIELD(Macro)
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
    DBI_LONG_FIELD(PBZUseCaseID)
    DBI_LONG_FIELD(ProfileFaceFitted)
    DBI_TEXT_FIELD(ReferencPoint)
    DBI_LONG_FIELD(System)
    DBI_LONG_FIELD(TableNumber)
};
