#pragma once

// CPbzFacadeFileVelmoraData: one row of the maker's facade file, table PbzFacadeFileVelmora of "PBZ",
// laid out as the customer's (workings/facade/PbzFacadeFileColumns.h). Equal when all ten columns are;
// sorts by all ten in column order. Goes into no backup. A value: copy it freely.
//
// CPbzFacadeFileVelmoraSet: its recordset, bound row m_data; FindData as for the customer's.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "workings/facade/PbzFacadeFileColumns.h"

class CPbzFacadeFileVelmoraData : public CEavObject
{
    DBI_RECORD(CPbzFacadeFileVelmoraData)
public:
    // Empty article, every number 0.
    CPbzFacadeFileVelmoraData() { Init(); }
    // The ten columns in column order.
    CPbzFacadeFileVelmoraData(const CString& strArticleNr, const long& lHoleMass, const long& lNotchMass,
                              const long& lTCleatMass1, const long& lTCleatMass2, const long& lTVTypeNr,
                              const long& lTCleatMass3, const long& lTCleatFix1, const long& lTCleatFix2,
                              const long& lTCleatFix3);
    CPbzFacadeFileVelmoraData(const CPbzFacadeFileVelmoraData& other) = default;
    CPbzFacadeFileVelmoraData& operator=(const CPbzFacadeFileVelmoraData& other) = default;
    ~CPbzFacadeFileVelmoraData() override = default;

    DBI_FIELDS(PBZ_FACADE_FILE_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzFacadeFileVelmoraData)

using CPbzFacadeFileVelmoraSet = CDbiTableSet<CPbzFacadeFileVelmoraData>;
