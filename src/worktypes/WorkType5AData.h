#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table WorkType5A, in SELECT order.
#define PBZ_WORKTYPE5A_COLUMNS(COLUMN)                      \
    COLUMN(Text, Article, .Key())                           \
    COLUMN(Long, Type, .Bracketed())                        \
    COLUMN(Long, WorkNumber, .Key())

// The article part of a rule of work type 5 (table WorkType5A): article and fitting type; its B rows
// (WorkType5B) share its WorkNumber. A value. Identified by Article and WorkNumber (also the order of <).
class CPbzWorkType5AData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType5AData)
public:
    // Text empty, numbers 0.
    CPbzWorkType5AData() { Init(); }
    // The identifying columns; Type at its default.
    CPbzWorkType5AData(const CString& strArticle, const long& lWorkNumber);

    DBI_FIELDS(PBZ_WORKTYPE5A_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType5AData)
