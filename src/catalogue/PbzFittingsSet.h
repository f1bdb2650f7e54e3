#pragma once

// The recordset of table "Fittings" (logical database "WindowsFittings") with its bound CPbzFittingsData row
// m_data. Internal: the table's cache reads it whole, once.

#include "catalogue/PbzFittingsData.h"
#include "dbi/RecordColumns.h"

using CPbzFittingsSet = CDbiTableSet<CPbzFittingsData>;
