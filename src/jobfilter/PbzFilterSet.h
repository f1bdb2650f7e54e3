#pragma once

// CPbzFilterSet: the recordset of table "PbzFilterData" (logical database "pbzuser1") with its bound
// CPbzFilterData row m_data. A filter's rows are selected with a filter on FilterName (its value bound).

#include "dbi/RecordColumns.h"
#include "jobfilter/PbzFilterData.h"

using CPbzFilterSet = CDbiTableSet<CPbzFilterData>;
