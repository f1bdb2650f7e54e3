#pragma once

// The recordset of table "FittingWorkingTypes" (logical database "WindowsFittings") with its bound
// CPbzFittingWorkingTypesData row m_data. Internal: the table's cache reads it whole, once.

#include "catalogue/PbzFittingWorkingTypesData.h"
#include "dbi/RecordColumns.h"

using CPbzFittingWorkingTypesSet = CDbiTableSet<CPbzFittingWorkingTypesData>;
