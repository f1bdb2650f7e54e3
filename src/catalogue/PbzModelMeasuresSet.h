#pragma once

// The recordset of table "ModelMeasures" (logical database "WindowsFittings") with its bound
// CPbzModelMeasuresData row m_data. Internal: the table's cache reads it whole, once.

#include "catalogue/PbzModelMeasuresData.h"
#include "dbi/RecordColumns.h"

using CPbzModelMeasuresSet = CDbiTableSet<CPbzModelMeasuresData>;
