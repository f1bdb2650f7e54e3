#pragma once

// CPbzMakroNumbersCustomerSet: the recordset of the user's table "MakroNumbersCustomer" (logical
// database "pbzuser1") with its bound CPbzMakroNumbersCustomerData row m_data.

#include "dbi/RecordColumns.h"
#include "rulesdb/PbzMakroNumbersCustomerData.h"

class CPbzMakroNumbersCustomerSet : public CDbiTableSet<CPbzMakroNumbersCustomerData>
{
public:
    CPbzMakroNumbersCustomerSet() : CDbiTableSet(L"pbzuser1") {}

    // Looks up the rows of the pair (lMakroNumber, lTableNumber). True: the recordset stands on the
    // first of them (m_data holds it), ready for Edit. False: there is none; ready for AddNew.
    bool FindData(const long& lMakroNumber, const long& lTableNumber)
    {
        return FindData(CPbzMakroNumbersCustomerData(lMakroNumber, lTableNumber));
    }
    // The same with the key of a row.
    using CDbiTableSet::FindData;
};
