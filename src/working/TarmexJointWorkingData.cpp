#include "working/TarmexJointWorkingData.h"

#include "dbi/RecordColumnsBody.h"

// The rule filter of a joint working compares the columns of the find-by-key list, in its order
// (CTarmexWorkingRuleSet builds the filter, its values and its text from it).
DBI_DEFINE_COLUMNS(CTarmexJointWorkingData, L"GeneralWorking", L"JointWorking", TARMEX_JOINT_WORKING_COLUMNS, {},
                   {L"WorkID", L"JointID", L"Name1", L"Wert1", L"Name2", L"Wert2", L"Name3", L"Wert3", L"Name4",
                    L"Wert4"})
DBI_RECORD_TEMPLATES(CTarmexJointWorkingData)
