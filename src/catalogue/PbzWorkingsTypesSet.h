#pragma once

// The recordset of table "WorkingsTypes" (logical database "WindowsFittings") with its bound
// CPbzWorkingsTypesData row m_data. Internal: the table's cache reads it whole, once.

#include "catalogue/PbzWorkingsTypesData.h"
#include "dbi/RecordColumns.h"

using CPbzWorkingsTypesSet = CDbiTableSet<CPbzWorkingsTypesData>;
