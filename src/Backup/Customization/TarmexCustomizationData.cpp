/*
 * Generates the record's column definitions and template code in one place.
 */
#include "Backup/Customization/TarmexCustomizationData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CTarmexCustomizationData, L"pbzuser1", L"Customization", TARMEX_CUSTOMIZATION_COLUMNS)
DBI_RECORD_TEMPLATES(CTarmexCustomizationData)
