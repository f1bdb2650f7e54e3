#include "working/TarmexGeneralWorkingData.h"

#include "dbi/RecordColumnsBody.h"

// The rule filter of a general working compares the columns of the find-by-key list, in its order
// (CTarmexWorkingRuleSet builds the filter, its values and its text from it).
DBI_DEFINE_COLUMNS(CTarmexGeneralWorkingData, L"GeneralWorking", L"GeneralWorking", TARMEX_GENERAL_WORKING_COLUMNS,
                   {}, {L"WorkID", L"Type", L"UseCaseID", L"System", L"Name1", L"Wert1", L"Name2", L"Wert2"})
DBI_RECORD_TEMPLATES(CTarmexGeneralWorkingData)
