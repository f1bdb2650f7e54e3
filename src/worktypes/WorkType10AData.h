#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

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

    DBI_TEXT_FIELD(Article)
    DBI_LONG_FIELD(WorkNumber)
};
