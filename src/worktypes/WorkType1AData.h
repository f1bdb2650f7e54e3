#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table WorkType1A, in SELECT order.
#define PBZ_WORKTYPE1A_COLUMNS(COLUMN)                      \
    COLUMN(Text, Article, .Key())                           \
    COLUMN(Text, Mass1, .Key())                             \
    COLUMN(Text, Mass2, .Key())                             \
    COLUMN(Long, OpeningDirection, .Key())                  \
    COLUMN(Long, System, .Key().Bracketed())                \
    COLUMN(Long, Type, .Bracketed())                        \
    COLUMN(Text, Type2, )                                   \
    COLUMN(Long, WorkNumber, .Key())

// The article part of a rule of work type 1 (table WorkType1A): article, the first two measures,
// opening direction, system and types. Its B rows (WorkType1B) share its WorkNumber. A value.
// Identified by Article, Mass1, Mass2, OpeningDirection, System and WorkNumber (also the order of <).
class CPbzWorkType1AData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType1AData)
public:
    // Texts empty, numbers 0.
    CPbzWorkType1AData() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType1AData(const CString& strArticle, const CString& strMass1, const CString& strMass2,
                       const long& lOpeningDirection, const long& lSystem, const long& lWorkNumber);

    DBI_FIELDS(PBZ_WORKTYPE1A_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType1AData)
