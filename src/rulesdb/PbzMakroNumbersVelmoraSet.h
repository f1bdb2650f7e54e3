#pragma once

// CPbzMakroNumbersVelmoraSet: the recordset of the maker's table "MakroNumbersVelmora" (logical
// database "PBZ") with its bound CPbzMakroNumbersVelmoraData row m_data.

#include "dbi/RecordColumns.h"
#include "rulesdb/PbzMakroNumbersVelmoraData.h"

using CPbzMakroNumbersVelmoraSet = CDbiTableSet<CPbzMakroNumbersVelmoraData>;
