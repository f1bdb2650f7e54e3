#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table WorkType9A, in SELECT order.
#define PBZ_WORKTYPE9A_COLUMNS(COLUMN)                      \
    COLUMN(Text, Article, .Key())                           \
    COLUMN(Long, WorkNumber, .Key())

// The article part of a rule of work type 9 (table WorkType9A): the article and the work number its
// B rows (WorkType9B) share. A value. Identified and ordered by Article, then WorkNumber.
class CPbzWorkType9AData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType9AData)
public:
    // Text empty, number 0.
    CPbzWorkType9AData() { Init(); }
    // Both columns.
    CPbzWorkType9AData(const CString& strArticle, const long& lWorkNumber);

    DBI_FIELDS(PBZ_WORKTYPE9A_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType9AData)
