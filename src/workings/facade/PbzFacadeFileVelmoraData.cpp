/*
 * Binds the facade-file row to its table through the shared column macros and fills a row from ten
 * single values.
 */
#include "workings/facade/PbzFacadeFileVelmoraData.h"

#include "dbi/RecordColumnsBody.h"

CPbzFacadeFileVelmoraData::CPbzFacadeFileVelmoraData(const CString& strArticleNr, const long& lHoleMass,
                                                     const long& lNotchMass, const long& lTCleatMass1,
                                                     const long& lTCleatMass2, const long& lTVTypeNr,
                                                     const long& lTCleatMass3, const long& lTCleatFix1,
                                                     const long& lTCleatFix2, const long& lTCleatFix3)
{
    Init();
    // The values go over by position, and nine of them are longs, so two swapped ones would still
    // compile. Note that lTVTypeNr stands between the second and the third T-cleat mass.
    PbzSetFacadeFileColumns(*this, strArticleNr, lHoleMass, lNotchMass, lTCleatMass1, lTCleatMass2, lTVTypeNr,
                            lTCleatMass3, lTCleatFix1, lTCleatFix2, lTCleatFix3);
}

DBI_DEFINE_COLUMNS(CPbzFacadeFileVelmoraData, L"PBZ", L"PbzFacadeFileVelmora", PBZ_FACADE_FILE_COLUMNS, {},
                   PBZ_FACADE_FILE_FIND_KEY)
DBI_RECORD_TEMPLATES(CPbzFacadeFileVelmoraData)
