#pragma once

// CPbzMakroNumbersCustomerSet: the recordset of the user's table "MakroNumbersCustomer" (logical
// database "pbzuser1") with its bound CPbzMakroNumbersCustomerData row m_data.
// FindData(lMakroNumber, lTableNumber) looks up the rows of a macro and table number.

#include "dbi/RecordColumns.h"
#include "rulesdb/PbzMakroNumbersCustomerData.h"

using CPbzMakroNumbersCustomerSet = CDbiTableSet<CPbzMakroNumbersCustomerData>;
