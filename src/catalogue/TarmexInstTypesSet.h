#pragma once

// The recordset of table "InstTypesOfFittingTypes" of "PBZ" with its bound CTarmexInstTypesData row
// m_data. Internal: CTarmexInstallTypes reads it whole, once.

#include "catalogue/TarmexInstTypesData.h"
#include "dbi/RecordColumns.h"

using CTarmexInstTypesSet = CDbiTableSet<CTarmexInstTypesData>;
