#pragma once

// CPbzWorkgroupsSet: the recordset of table "Workgroups" (logical database "pbzuser1") with its bound
// CPbzWorkgroupsData row m_data. The table has no key the services look rows up by; the backup selects
// a group's rows with a filter on GroupNumber.

#include "dbi/RecordColumns.h"
#include "rulesdb/PbzWorkgroupsData.h"

using CPbzWorkgroupsSet = CDbiTableSet<CPbzWorkgroupsData>;
