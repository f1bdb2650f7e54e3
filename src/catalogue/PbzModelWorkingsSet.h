#pragma once

// The recordset of table "ModelWorkings" (logical database "WindowsFittings") with its bound
// CPbzModelWorkingsData row m_data. Internal: the table's cache reads it whole, once.

#include "catalogue/PbzModelWorkingsData.h"
#include "dbi/RecordColumns.h"

using CPbzModelWorkingsSet = CDbiTableSet<CPbzModelWorkingsData>;
