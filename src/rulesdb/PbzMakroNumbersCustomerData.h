#pragma once

// CPbzMakroNumbersCustomerData: one row of the user's table "MakroNumbersCustomer" (logical database
// "pbzuser1"): a macro number of the machine, the table number that goes with it, how many measures the
// macro takes and a description. A row is identified by (MakroNumber, TableNumber). Serialisable under
// its class name for the rule-database backup. A value: copy it freely.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table MakroNumbersCustomer, in SELECT order.
#define PBZ_MAKRO_NUMBERS_CUSTOMER_COLUMNS(COLUMN)                                           \
    COLUMN(Text, Description, )  /* used as a macro's description when the macro has none */ \
    COLUMN(Long, MakroNumber, .Key())                                                        \
    COLUMN(Long, QuantityMasses, )                                                           \
    COLUMN(Long, TableNumber, .Key())

class CPbzMakroNumbersCustomerData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzMakroNumbersCustomerData)
public:
    // Empty description, numbers 0.
    CPbzMakroNumbersCustomerData() { Init(); }
    // The key; quantity of masses 0, empty description.
    CPbzMakroNumbersCustomerData(const long& lMakroNumber, const long& lTableNumber);
    CPbzMakroNumbersCustomerData(const CPbzMakroNumbersCustomerData& other) = default;
    CPbzMakroNumbersCustomerData& operator=(const CPbzMakroNumbersCustomerData& other) = default;
    ~CPbzMakroNumbersCustomerData() override = default;

    DBI_FIELDS(PBZ_MAKRO_NUMBERS_CUSTOMER_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzMakroNumbersCustomerData)
