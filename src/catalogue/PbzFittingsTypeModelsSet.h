#pragma once

// The recordset of table "FittingTypeModels" (logical database "WindowsFittings") with its bound
// CPbzFittingsTypeModelsData row m_data. Internal: the table's cache reads it whole, once.

#include "catalogue/PbzFittingsTypeModelsData.h"
#include "dbi/RecordColumns.h"

using CPbzFittingsTypeModelsSet = CDbiTableSet<CPbzFittingsTypeModelsData>;
