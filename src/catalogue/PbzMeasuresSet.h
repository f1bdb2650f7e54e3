#pragma once

// The recordset of table "Measures" (logical database "WindowsFittings") with its bound CPbzMeasuresData row
// m_data. Internal: the table's cache reads it whole, once.

#include "catalogue/PbzMeasuresData.h"
#include "dbi/RecordColumns.h"

using CPbzMeasuresSet = CDbiTableSet<CPbzMeasuresData>;
