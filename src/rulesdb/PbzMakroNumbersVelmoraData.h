#pragma once

// CPbzMakroNumbersVelmoraData: one row of the maker's table "MakroNumbersVelmora" (logical database
// "PBZ"), with the same four columns as the user's table. The table is read whole and rewritten whole;
// its rows never go into a backup. Rows compare by macro number, quantity of masses and table number.
// A value: copy it freely.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"

// The columns of table MakroNumbersVelmora, in SELECT order.
#define PBZ_MAKRO_NUMBERS_VELMORA_COLUMNS(COLUMN)           \
    COLUMN(Text, Description, )                             \
    COLUMN(Long, MakroNumber, .Key())                       \
    COLUMN(Long, QuantityMasses, .Key())                    \
    COLUMN(Long, TableNumber, .Key())

class CPbzMakroNumbersVelmoraData : public CEavObject
{
    DBI_RECORD(CPbzMakroNumbersVelmoraData)
public:
    // Empty description, numbers 0.
    CPbzMakroNumbersVelmoraData() { Init(); }
    // The three numbers; empty description.
    CPbzMakroNumbersVelmoraData(const long& lMakroNumber, const long& lQuantityMasses, const long& lTableNumber);
    CPbzMakroNumbersVelmoraData(const CPbzMakroNumbersVelmoraData& other) = default;
    CPbzMakroNumbersVelmoraData& operator=(const CPbzMakroNumbersVelmoraData& other) = default;
    ~CPbzMakroNumbersVelmoraData() override = default;

    DBI_FIELDS(PBZ_MAKRO_NUMBERS_VELMORA_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzMakroNumbersVelmoraData)
