#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table WorkType4A, in SELECT order.
#define PBZ_WORKTYPE4A_COLUMNS(COLUMN)                      \
    COLUMN(Text, Article, .Key())                           \
    COLUMN(Long, Type, .Bracketed())                        \
    COLUMN(Long, WorkNumber, .Key())

// The article part of a rule of work type 4 (table WorkType4A): article and fitting type; its B rows
// (WorkType4B) share its WorkNumber. A value. Identified by Article and WorkNumber (also the order of <).
class CPbzWorkType4AData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType4AData)
public:
    // Text empty, numbers 0.
    CPbzWorkType4AData() { Init(); }
    // The identifying columns; Type at its default.
    CPbzWorkType4AData(const CString& strArticle, const long& lWorkNumber);

    DBI_FIELDS(PBZ_WORKTYPE4A_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType4AData)
