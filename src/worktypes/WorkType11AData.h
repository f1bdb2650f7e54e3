#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table WorkType11A, in SELECT order.
#define PBZ_WORKTYPE11A_COLUMNS(COLUMN)      \
    COLUMN(Text, Article, .Key())            \
    COLUMN(Text, Description, )              \
    COLUMN(Text, Mass3, .Key())              \
    COLUMN(Text, Mass4, )                    \
    COLUMN(Long, System, .Key().Bracketed()) \
    COLUMN(Long, Type, .Bracketed())         \
    COLUMN(Long, WorkNumber, .Key())

// The article part of a rule of work type 11 (table WorkType11A): article, a description, the type (a text
// number), the system and the measures Mass3 and Mass4; its B rows (WorkType11B) share its WorkNumber. A
// value. Identified by Article, Mass3, System and WorkNumber (also the order of <); not by Description, Mass4
// or Type.
class CPbzWorkType11AData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType11AData)
public:
    // Texts empty, numbers 0.
    CPbzWorkType11AData() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType11AData(const CString& strArticle, const CString& strMass3, const long& lSystem,
                        const long& lWorkNumber);

    DBI_FIELDS(PBZ_WORKTYPE11A_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType11AData)
