#include "workings/facade/TarmexFacadeWorkingData.h"

#include "dbi/RecordColumnsBody.h"

// The rule filter of a facade working compares the ten key columns, in this order (CTarmexWorkingRuleSet
// builds the filter, its values and its trace text from it).
DBI_DEFINE_COLUMNS(CTarmexFacadeWorkingData, L"GeneralWorking", L"FacadeWorking", TARMEX_FACADE_WORKING_COLUMNS,
                   {}, {L"SystemID", L"WorkID", L"JointID", L"ProfileType", L"Name1", L"Name2", L"Name3", L"Name4",
                        L"Name5", L"Name6"})
DBI_RECORD_TEMPLATES(CTarmexFacadeWorkingData)
