/*
 * Builds a row from its two key numbers and binds the columns to table MakroNumbersCustomer.
 */
#include "rulesdb/PbzMakroNumbersCustomerData.h"

#include "dbi/RecordColumnsBody.h"

CPbzMakroNumbersCustomerData::CPbzMakroNumbersCustomerData(const long& lMakroNumber, const long& lTableNumber)
{
    // Runs first; quantity and description keep its values.
    Init();
    m_lMakroNumber = lMakroNumber;
    m_lTableNumber = lTableNumber;
}

DBI_DEFINE_COLUMNS(CPbzMakroNumbersCustomerData, L"pbzuser1", L"MakroNumbersCustomer",
                   PBZ_MAKRO_NUMBERS_CUSTOMER_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzMakroNumbersCustomerData)
