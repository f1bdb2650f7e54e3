#pragma once

// The recordset of table "MeasuresDescription" (logical database "WindowsFittings") with its bound
// CPbzMeasuresDescriptionData row m_data. Internal: the table's cache reads it whole, once.

#include "catalogue/PbzMeasuresDescriptionData.h"
#include "dbi/RecordColumns.h"

using CPbzMeasuresDescriptionSet = CDbiTableSet<CPbzMeasuresDescriptionData>;
