#pragma once

// CPbzMakroNumbersVelmoraSet: the recordset of the maker's table "MakroNumbersVelmora" (logical
// database "PBZ") with its bound CPbzMakroNumbersVelmoraData row m_data.

#include "dbi/RecordColumns.h"
#include "rulesdb/PbzMakroNumbersVelmoraData.h"

class CPbzMakroNumbersVelmoraSet : public CDbiTableSet<CPbzMakroNumbersVelmoraData>
{
public:
    CPbzMakroNumbersVelmoraSet() : CDbiTableSet(L"PBZ") {}
};
