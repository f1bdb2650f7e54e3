#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table WorkType10A, in SELECT order.
#define PBZ_WORKTYPE10A_COLUMNS(COLUMN)                     \
    COLUMN(Text, Article, .Key())                           \
    COLUMN(Long, WorkNumber, .Key())

// The article part of a rule of work type 10 (table WorkType10A): the article and the work number its
// B rows (WorkType10B) share. A value. Identified and ordered by Article, then WorkNumber.
class CPbzWorkType10AData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType10AData)
public:
    // Text empty, number 0.
    CPbzWorkType10AData() { Init(); }
    // Both columns.
    CPbzWorkType10AData(const CString& strArticle, const long& lWorkNumber);

    DBI_FIELDS(PBZ_WORKTYPE10A_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType10AData)
