#pragma once

// CTarmexGeneralWorkingSet: the recordset of table "GeneralWorking" (logical database "GeneralWorking")
// with its bound CTarmexGeneralWorkingData row m_data, sorted by "CurrentNr", and the in-memory rule rows
// of the general workings (CTarmexWorkingRuleSet). The access hub keeps one open for a job.

#include "working/TarmexGeneralWorkingData.h"
#include "working/TarmexWorkingRuleSet.h"

class CTarmexGeneralWorkingSet : public CTarmexWorkingRuleSet<CTarmexGeneralWorkingData>
{
};
