#pragma once

// The recordset of table "FittingTypes" (logical database "WindowsFittings") with its bound
// CPbzFittingTypesData row m_data. Internal: the table's cache reads it whole, once.

#include "catalogue/PbzFittingTypesData.h"
#include "dbi/RecordColumns.h"

using CPbzFittingTypesSet = CDbiTableSet<CPbzFittingTypesData>;
