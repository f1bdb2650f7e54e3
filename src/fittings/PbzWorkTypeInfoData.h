#pragma once

// CPbzWorkTypeInfoData: an informational entry of a work type (table "WorkTypeInfo") with its priority
// (table "InfoPriorities"). Rows compare by entry and work type.
// Not serialisable: the table takes no part in backups. A value: copy it freely.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"

// The columns, in SELECT order.
#define PBZ_WORK_TYPE_INFO_COLUMNS(COLUMN) \
    COLUMN(Long, TextNumber, .Key())       \
    COLUMN(Long, WorkTypeID, .Key())       \
    COLUMN(Long, Priority, )

class CPbzWorkTypeInfoData : public CEavObject
{
    DBI_RECORD(CPbzWorkTypeInfoData)
public:
    CPbzWorkTypeInfoData() { Init(); }
    CPbzWorkTypeInfoData(const long& lTextNumber, const long& lWorkTypeID);
    CPbzWorkTypeInfoData(const CPbzWorkTypeInfoData& other) = default;
    CPbzWorkTypeInfoData& operator=(const CPbzWorkTypeInfoData& other) = default;
    ~CPbzWorkTypeInfoData() override = default;

    DBI_FIELDS(PBZ_WORK_TYPE_INFO_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkTypeInfoData)

// The recordset: table WorkTypeInfo joined with InfoPriorities on the text number, so an entry without a
// priority is not delivered (logical database "PBZ", fixed: it does not follow the database switch).
class CPbzWorkTypeInfoSet : public CDbiTableSet<CPbzWorkTypeInfoData>
{
public:
    CString GetDefaultSql() const override
    {
        return L"SELECT WorkTypeInfo.TextNumber, WorkTypeID, Priority FROM WorkTypeInfo, InfoPriorities "
               L"WHERE WorkTypeInfo.TextNumber = InfoPriorities.TextNumber";
    }
};
