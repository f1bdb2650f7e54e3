#pragma once

// CPbzFacadeFileCustomerData: one row of the customer's facade file, table PbzFacadeFileCustomer of
// "pbzuser1": for a profile article and a T-cleat type number the hole and notch measures, three T-cleat
// measures and three T-cleat fixing measures, in tenths of a millimetre (columns in
// workings/facade/PbzFacadeFileColumns.h). Equal when all ten columns are; sorts by all ten in column
// order. Serialisable under its class name: the facade-file backup writes and reads these rows.
// A value: copy it freely.
//
// CPbzFacadeFileCustomerSet: its recordset, bound row m_data. FindData(article, type number) (or
// FindData(record)) stands on the first row of that key, the values bound, so any article is found
// as it is; false when there is none (the caller then adds the row).

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "workings/facade/PbzFacadeFileColumns.h"

class CPbzFacadeFileCustomerData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzFacadeFileCustomerData)
public:
    // Empty article, every number 0.
    CPbzFacadeFileCustomerData() { Init(); }
    // The ten columns in column order.
    CPbzFacadeFileCustomerData(const CString& strArticleNr, const long& lHoleMass, const long& lNotchMass,
                               const long& lTCleatMass1, const long& lTCleatMass2, const long& lTVTypeNr,
                               const long& lTCleatMass3, const long& lTCleatFix1, const long& lTCleatFix2,
                               const long& lTCleatFix3);
    CPbzFacadeFileCustomerData(const CPbzFacadeFileCustomerData& other) = default;
    CPbzFacadeFileCustomerData& operator=(const CPbzFacadeFileCustomerData& other) = default;
    ~CPbzFacadeFileCustomerData() override = default;

    DBI_FIELDS(PBZ_FACADE_FILE_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzFacadeFileCustomerData)

using CPbzFacadeFileCustomerSet = CDbiTableSet<CPbzFacadeFileCustomerData>;
