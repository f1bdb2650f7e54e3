#pragma once

// CTarmexJointWorkingSet: the recordset of table "JointWorking" (logical database "GeneralWorking") with
// its bound CTarmexJointWorkingData row m_data, sorted by "CurrentNr", and the in-memory rule rows of the
// joint workings (CTarmexWorkingRuleSet). The access hub keeps one open for a job.

#include "working/TarmexJointWorkingData.h"
#include "working/TarmexWorkingRuleSet.h"

class CTarmexJointWorkingSet : public CTarmexWorkingRuleSet<CTarmexJointWorkingData>
{
};
