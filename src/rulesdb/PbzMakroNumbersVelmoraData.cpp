/*
 * Builds a row from its three key numbers and binds the columns to table MakroNumbersVelmora.
 */
#include "rulesdb/PbzMakroNumbersVelmoraData.h"

#include "dbi/RecordColumnsBody.h"

CPbzMakroNumbersVelmoraData::CPbzMakroNumbersVelmoraData(const long& lMakroNumber, const long& lQuantityMasses,
                                                         const long& lTableNumber)
{
    // Runs before the assignments, which replace its zeros; the description stays empty.
    Init();
    m_lMakroNumber = lMakroNumber;
    m_lQuantityMasses = lQuantityMasses;
    m_lTableNumber = lTableNumber;
}

DBI_DEFINE_COLUMNS(CPbzMakroNumbersVelmoraData, L"PBZ", L"MakroNumbersVelmora", PBZ_MAKRO_NUMBERS_VELMORA_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzMakroNumbersVelmoraData)
