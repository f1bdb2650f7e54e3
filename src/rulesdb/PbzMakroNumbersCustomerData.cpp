#include "rulesdb/PbzMakroNumbersCustomerData.h"

CPbzMakroNumbersCustomerData::CPbzMakroNumbersCustomerData(const long& lMakroNumber, const long& lTableNumber)
{
    Init();
    m_lMakroNumber = lMakroNumber;
    m_lTableNumber = lTableNumber;
}

const CDbiRecordColumns<CPbzMakroNumbersCustomerData>& CPbzMakroNumbersCustomerData::GetColumns()
{
    using R = CPbzMakroNumbersCustomerData;
    static const CDbiRecordColumns<R> s_columns(
        L"MakroNumbersCustomer",
        {DBI_TEXT(R, Description), DBI_LONG(R, MakroNumber).Key(), DBI_LONG(R, QuantityMasses),
         DBI_LONG(R, TableNumber).Key()});
    return s_columns;
}
