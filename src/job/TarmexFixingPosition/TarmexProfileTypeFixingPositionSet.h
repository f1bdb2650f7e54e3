#pragma once

// CTarmexProfileTypeFixingPositionSet: the recordset of table "ProfileTypeFixingPosition" (logical
// database "PBZ") with its bound CTarmexProfileTypeFixingPositionData row m_data. Read whole, in table
// order, by the profile fixing-position cache.

#include "dbi/RecordColumns.h"
#include "job/TarmexFixingPosition/TarmexProfileTypeFixingPositionData.h"

using CTarmexProfileTypeFixingPositionSet = CDbiTableSet<CTarmexProfileTypeFixingPositionData>;
