#pragma once

// CPbzCleatsSet: the recordset of table "CleatsData" (logical database "GeneralWorking") with its bound
// CPbzCleatsData row m_data. Read whole by the cleat cache.

#include "dbi/RecordColumns.h"
#include "rulesdb/PbzCleatsData.h"

using CPbzCleatsSet = CDbiTableSet<CPbzCleatsData>;
