#pragma once

// CPbzFittingSortsOfTypesData: one row of table "FittingSortsOfTypes": a text number of a work type.
// Rows compare by all three columns, description first.
// Not serialisable: the table takes no part in backups. A value: copy it freely.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"

// The columns, in SELECT order.
#define PBZ_FITTING_SORTS_OF_TYPES_COLUMNS(COLUMN) \
    COLUMN(Text, Description, .Key())      \
    COLUMN(Long, TextNumber, .Key())       \
    COLUMN(Long, WorkType, .Key())

class CPbzFittingSortsOfTypesData : public CEavObject
{
    DBI_RECORD(CPbzFittingSortsOfTypesData)
public:
    CPbzFittingSortsOfTypesData() { Init(); }
    CPbzFittingSortsOfTypesData(const CString& strDescription, const long& lTextNumber, const long& lWorkType);
    CPbzFittingSortsOfTypesData(const CPbzFittingSortsOfTypesData& other) = default;
    CPbzFittingSortsOfTypesData& operator=(const CPbzFittingSortsOfTypesData& other) = default;
    ~CPbzFittingSortsOfTypesData() override = default;

    DBI_FIELDS(PBZ_FITTING_SORTS_OF_TYPES_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzFittingSortsOfTypesData)

// The recordset of the table (logical database "PBZ", fixed: it does not follow the database switch).
using CPbzFittingSortsOfTypesSet = CDbiTableSet<CPbzFittingSortsOfTypesData>;
