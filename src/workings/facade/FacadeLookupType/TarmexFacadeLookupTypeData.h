#pragma once

// CTarmexFacadeLookupTypeData: one row of table "FacadeLookupType" (logical database "GeneralWorking"):
// the facade lookup type (FacadeLookupType) under which the facade rules know a host use case
// (BrantorUseCase), when the add-in setting "YelmPreview" is 1. The table's declaration and its SELECT;
// CTarmexFacadeLookupType reads the rows. A value.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"

// The columns of table FacadeLookupType, in SELECT order.
#define TARMEX_FACADE_LOOKUP_TYPE_COLUMNS(COLUMN)                            \
    COLUMN(Long, BrantorUseCase, .Key())  /* the host's use case number */ \
    COLUMN(Long, FacadeLookupType, )  /* its number in the facade rules */

class CTarmexFacadeLookupTypeData : public CEavObject
{
    DBI_RECORD(CTarmexFacadeLookupTypeData)
public:
    CTarmexFacadeLookupTypeData() { Init(); }
    CTarmexFacadeLookupTypeData(const CTarmexFacadeLookupTypeData& other) = default;
    CTarmexFacadeLookupTypeData& operator=(const CTarmexFacadeLookupTypeData& other) = default;
    ~CTarmexFacadeLookupTypeData() override = default;

    DBI_FIELDS(TARMEX_FACADE_LOOKUP_TYPE_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CTarmexFacadeLookupTypeData)
