/*
 * Builds a customer facade-file record from its ten values and ties the record class to its table,
 * its column list and its two-part find key.
 */
#include "workings/facade/PbzFacadeFileCustomerData.h"

CPbzFacadeFileCustomerData::CPbzFacadeFileCustomerData(const CString& strArticleNr, const long& lHoleMass,
                                                     const long& lNotchMass, const long& lTCleatMass1,
                                                     const long& lTCleatMass2, const long& lTVTypeNr,
                                                     const long& lTCleatMass3, const long& lTCleatFix1,
                                                     const long& lTCleatFix2, const long& lTCleatFix3)
{
    Init();
    m_strArticleNr = strArticleNr;
    // The nine numbers share one type, so the compiler accepts swapped arguments; callers must
    // keep to the column order, in which the T-cleat type stands between the second and third
    // T-cleat measures.
    m_lHoleMass = lHoleMass;
    m_lNotchMass = lNotchMass;
    m_lTCleatMass1 = lTCleatMass1;
    m_lTCleatMass2 = lTCleatMass2;
    m_lTVTypeNr = lTVTypeNr;
    m_lTCleatMass3 = lTCleatMass3;
    m_lTCleatFix1 = lTCleatFix1;
    m_lTCleatFix2 = lTCleatFix2;
    m_lTCleatFix3 = lTCleatFix3;
}

DBI_DEFINE_COLUMNS(CPbzFacadeFileCustomerData, L"pbzuser1", L"PbzFacadeFileCustomer", PBZ_FACADE_FILE_COLUMNS, {},
                   PBZ_FACADE_FILE_FIND_KEY)
