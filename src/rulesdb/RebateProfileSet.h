#pragma once

// CRebateProfileSet: the recordset of table "RebateProfileData" (logical database "PBZ") with its bound
// CRebateProfileData row m_data. Read whole by the rebate-profile cache.

#include "dbi/RecordColumns.h"
#include "rulesdb/RebateProfileData.h"

using CRebateProfileSet = CDbiTableSet<CRebateProfileData>;
