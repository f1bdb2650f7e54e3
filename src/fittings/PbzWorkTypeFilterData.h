#pragma once

// CPbzWorkTypeFilterData: a criterion that selects the rule rows of a work type (table "WorkTypeFilter")
// with its priority (table "FilterPriorities"). Rows compare by criterion and work type.
// Not serialisable: the table takes no part in backups. A value: copy it freely.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"

// The columns, in SELECT order.
#define PBZ_WORK_TYPE_FILTER_COLUMNS(COLUMN) \
    COLUMN(Long, TextNumber, .Key())       \
    COLUMN(Long, WorkTypeID, .Key())       \
    COLUMN(Long, Priority, )

class CPbzWorkTypeFilterData : public CEavObject
{
    DBI_RECORD(CPbzWorkTypeFilterData)
public:
    CPbzWorkTypeFilterData() { Init(); }
    CPbzWorkTypeFilterData(const long& lTextNumber, const long& lWorkTypeID);
    CPbzWorkTypeFilterData(const CPbzWorkTypeFilterData& other) = default;
    CPbzWorkTypeFilterData& operator=(const CPbzWorkTypeFilterData& other) = default;
    ~CPbzWorkTypeFilterData() override = default;

    DBI_FIELDS(PBZ_WORK_TYPE_FILTER_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkTypeFilterData)

// The recordset: table WorkTypeFilter joined with FilterPriorities on the text number, so an entry without a
// priority is not delivered (logical database "PBZ", fixed: it does not follow the database switch).
class CPbzWorkTypeFilterSet : public CDbiTableSet<CPbzWorkTypeFilterData>
{
public:
    CString GetDefaultSql() const override
    {
        return L"SELECT WorkTypeFilter.TextNumber, WorkTypeID, Priority FROM WorkTypeFilter, FilterPriorities "
               L"WHERE WorkTypeFilter.TextNumber = FilterPriorities.TextNumber";
    }
};
