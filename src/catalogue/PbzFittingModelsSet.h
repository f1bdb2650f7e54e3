#pragma once

// The recordset of table "FittingModels" (logical database "WindowsFittings") with its bound
// CPbzFittingModelsData row m_data. Internal: the table's cache reads it whole, once.

#include "catalogue/PbzFittingModelsData.h"
#include "dbi/RecordColumns.h"

using CPbzFittingModelsSet = CDbiTableSet<CPbzFittingModelsData>;
