#pragma once

// CPbzAllWorkTypeTexteData: one row of table "AllWorkTypeTexte": the text number of a work-type text.
// Rows compare by text number.
// Not serialisable: the table takes no part in backups. A value: copy it freely.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"

// The columns, in SELECT order.
#define PBZ_ALL_WORK_TYPE_TEXTE_COLUMNS(COLUMN) \
    COLUMN(Text, Description, )            \
    COLUMN(Long, TextNumber, .Key())

class CPbzAllWorkTypeTexteData : public CEavObject
{
    DBI_RECORD(CPbzAllWorkTypeTexteData)
public:
    CPbzAllWorkTypeTexteData() { Init(); }
    CPbzAllWorkTypeTexteData(const long& lTextNumber);
    CPbzAllWorkTypeTexteData(const CPbzAllWorkTypeTexteData& other) = default;
    CPbzAllWorkTypeTexteData& operator=(const CPbzAllWorkTypeTexteData& other) = default;
    ~CPbzAllWorkTypeTexteData() override = default;

    DBI_FIELDS(PBZ_ALL_WORK_TYPE_TEXTE_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzAllWorkTypeTexteData)

// The recordset of the table (logical database "PBZ", fixed: it does not follow the database switch).
using CPbzAllWorkTypeTexteSet = CDbiTableSet<CPbzAllWorkTypeTexteData>;
