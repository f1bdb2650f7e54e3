#pragma once

// The recordset of table "PbzUseCases" (logical database "WindowsFittings") with its bound
// CPbzWindowsUseCasesData row m_data. Internal: the table's cache reads it whole, once.

#include "catalogue/PbzWindowsUseCasesData.h"
#include "dbi/RecordColumns.h"

using CPbzWindowsUseCasesSet = CDbiTableSet<CPbzWindowsUseCasesData>;
