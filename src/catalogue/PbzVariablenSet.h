#pragma once

// The recordset of table "Variablen" (logical database "WindowsFittings") with its bound CPbzVariablenData
// row m_data. Internal: the table's cache reads it whole, once.

#include "catalogue/PbzVariablenData.h"
#include "dbi/RecordColumns.h"

using CPbzVariablenSet = CDbiTableSet<CPbzVariablenData>;
