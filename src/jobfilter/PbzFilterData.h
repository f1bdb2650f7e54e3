#pragma once

// CPbzFilterData: one line of a stored job filter, a row of table "PbzFilterData" (logical database
// "pbzuser1"). FilterName and LineNr (the line's position in its filter, from 0) identify the row;
// Pattern is the line's stored text; Description is the filter's, the same in every row of a filter.
// Serialisable under its class name for the rule-database backup. A value: copy it freely.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table PbzFilterData, in SELECT order.
#define PBZ_FILTERDATA_COLUMNS(COLUMN) \
    COLUMN(Text, Description, )        \
    COLUMN(Text, FilterName, .Key())   \
    COLUMN(Long, LineNr, .Key())       \
    COLUMN(Text, Pattern, )

class CPbzFilterData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzFilterData)
public:
    // Texts empty, line number 0.
    CPbzFilterData() { Init(); }
    // Texts empty but the filter name; the line number given.
    CPbzFilterData(const CString& strFilterName, const long& lLineNr);
    CPbzFilterData(const CPbzFilterData& other) = default;
    CPbzFilterData& operator=(const CPbzFilterData& other) = default;
    ~CPbzFilterData() override = default;

    DBI_FIELDS(PBZ_FILTERDATA_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzFilterData)
