#pragma once

// The recordset of table "FittingTypes" of "PBZ" (the door fitting types) with its bound
// CTarmexDoorFittingTypesData row m_data. Internal: CTarmexDoorFittingTypes reads it whole, once.

#include "catalogue/TarmexDoorFittingTypesData.h"
#include "dbi/RecordColumns.h"

using CTarmexDoorFittingTypesSet = CDbiTableSet<CTarmexDoorFittingTypesData>;
