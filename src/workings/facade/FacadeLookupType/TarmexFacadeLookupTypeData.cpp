/*
 * Expands the record's column list into its definitions, tied to the logical database and table.
 */
#include "workings/facade/FacadeLookupType/TarmexFacadeLookupTypeData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CTarmexFacadeLookupTypeData, L"GeneralWorking", L"FacadeLookupType",
                   TARMEX_FACADE_LOOKUP_TYPE_COLUMNS)
DBI_RECORD_TEMPLATES(CTarmexFacadeLookupTypeData)
