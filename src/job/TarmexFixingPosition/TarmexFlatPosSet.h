#pragma once

// CTarmexFlatPosSet: the recordset of table "TarmexFlatPos" (logical database "PBZ") with its bound
// CTarmexFlatPosData row m_data. Read whole, in table order, by the flat-position cache.

#include "dbi/RecordColumns.h"
#include "job/TarmexFixingPosition/TarmexFlatPosData.h"

using CTarmexFlatPosSet = CDbiTableSet<CTarmexFlatPosData>;
