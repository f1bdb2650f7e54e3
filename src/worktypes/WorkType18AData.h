#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table WorkType18A, in SELECT order.
#define PBZ_WORKTYPE18A_COLUMNS(COLUMN)      \
    COLUMN(Text, Article, .Key())            \
    COLUMN(Long, System, .Key().Bracketed()) \
    COLUMN(Long, Type, .Bracketed())         \
    COLUMN(Long, WorkNumber, )

// The article part of a rule of work type 18 (table WorkType18A): article, system and type; its B rows
// (WorkType18B) share its WorkNumber. A value. Identified and ordered by Article and System: two rows that
// differ only in WorkNumber are equal, and only the find by key, which takes WorkNumber as well, tells them
// apart.
class CPbzWorkType18AData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType18AData)
public:
    // Texts empty, numbers 0.
    CPbzWorkType18AData() { Init(); }
    // The find-by-key columns; every other member at its default.
    CPbzWorkType18AData(const CString& strArticle, const long& lSystem, const long& lWorkNumber);

    DBI_FIELDS(PBZ_WORKTYPE18A_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType18AData)
