#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"

// One rule of work type 4 as the joined recordset delivers it: an A row (WorkType4A) with one of its
// B rows (WorkType4B); it carries every column of both. Not serialisable. A value. Identified and
// ordered by Article alone, so the rules of one article are equal whatever their working.
class CPbzWorkType4Data : public CEavObject
{
    DBI_RECORD(CPbzWorkType4Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType4Data() { Init(); }
    // The article; every other member at its default.
    explicit CPbzWorkType4Data(const CString& strArticle);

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
    DBI_LONG_FIELD(OpeningDirection)
    DBI_LONG_FIELD(PanelVent)
    DBI_LONG_FIELD(PBZUseCaseID)
    DBI_TEXT_FIELD(ReferencPoint)
    DBI_LONG_FIELD(System)
    DBI_LONG_FIELD(TableNumber)
};
