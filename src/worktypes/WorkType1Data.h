#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"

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

    DBI_TEXT_FIELD(Article)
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
    DBI_LONG_FIELD(OpeningDirection)
    DBI_LONG_FIELD(System)
    DBI_LONG_FIELD(Type)
    DBI_LONG_FIELD(I_Side)
    DBI_LONG_FIELD(InstallationType)
    DBI_LONG_FIELD(Macro)
    DBI_LONG_FIELD(Profil_PBZ)
    DBI_TEXT_FIELD(ReferencPoint)
    DBI_LONG_FIELD(TableNumber)
    DBI_LONG_FIELD(WorkNumber)
};
