#pragma once

// The recordset of table "Workings" (logical database "WindowsFittings") with its bound CPbzWorkingsData row
// m_data. Internal: the table's cache reads it whole, once.

#include "catalogue/PbzWorkingsData.h"
#include "dbi/RecordColumns.h"

using CPbzWorkingsSet = CDbiTableSet<CPbzWorkingsData>;
