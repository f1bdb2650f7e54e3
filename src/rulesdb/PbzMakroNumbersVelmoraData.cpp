#include "rulesdb/PbzMakroNumbersVelmoraData.h"

CPbzMakroNumbersVelmoraData::CPbzMakroNumbersVelmoraData(const long& lMakroNumber, const long& lQuantityMasses,
                                                         const long& lTableNumber)
{
    Init();
    m_lMakroNumber = lMakroNumber;
    m_lQuantityMasses = lQuantityMasses;
    m_lTableNumber = lTableNumber;
}

const CDbiRecordColumns<CPbzMakroNumbersVelmoraData>& CPbzMakroNumbersVelmoraData::GetColumns()
{
    using R = CPbzMakroNumbersVelmoraData;
    static const CDbiRecordColumns<R> s_columns(
        L"MakroNumbersVelmora",
        {DBI_TEXT(R, Description), DBI_LONG(R, MakroNumber).Key(), DBI_LONG(R, QuantityMasses).Key(),
         DBI_LONG(R, TableNumber).Key()});
    return s_columns;
}
