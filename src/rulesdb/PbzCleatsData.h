#pragma once

// CPbzCleatsData: one row of table "CleatsData" (logical database "GeneralWorking"): one named value
// (Parameter, Value) of a cleat article. Rows are equal only when all three texts are. Serialisable
// under its class name. A value: copy it freely.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table CleatsData, in SELECT order.
#define PBZ_CLEATS_COLUMNS(COLUMN)                                       \
    COLUMN(Text, Article, .Key())  /* cleat article */                   \
    COLUMN(Text, Parameter, .Key().Bracketed())  /* name of the value */ \
    COLUMN(Text, Value, .Key().Bracketed())  /* the value, as text */

class CPbzCleatsData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzCleatsData)
public:
    // Three empty texts.
    CPbzCleatsData() { Init(); }
    CPbzCleatsData(const CString& strArticle, const CString& strParameter, const CString& strValue);
    CPbzCleatsData(const CPbzCleatsData& other) = default;
    CPbzCleatsData& operator=(const CPbzCleatsData& other) = default;
    ~CPbzCleatsData() override = default;

    DBI_FIELDS(PBZ_CLEATS_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzCleatsData)
