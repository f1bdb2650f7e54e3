/*
 * Converts between the cache's row and the records of the two facade-file tables, and gives access
 * to a measure by number. Both directions go through the shared column copy, which does not know
 * the customer flag, so the flag is set apart from it and is lost when a row is written out.
 */
#include "workings/facade/PbzFacadeFileData.h"

#include "dbi/RecordColumnsBody.h"
#include "workings/facade/PbzFacadeFileCustomerData.h"
#include "workings/facade/PbzFacadeFileVelmoraData.h"

CPbzFacadeFileData::CPbzFacadeFileData(const CString& strArticleNr, const long& lHoleMass, const long& lNotchMass,
                                       const long& lTCleatMass1, const long& lTCleatMass2, const long& lTVTypeNr,
                                       const long& lTCleatMass3, const long& lTCleatFix1, const long& lTCleatFix2,
                                       const long& lTCleatFix3)
{
    Init();
    PbzSetFacadeFileColumns(*this, strArticleNr, lHoleMass, lNotchMass, lTCleatMass1, lTCleatMass2, lTVTypeNr,
                            lTCleatMass3, lTCleatFix1, lTCleatFix2, lTCleatFix3);
}

CPbzFacadeFileData::CPbzFacadeFileData(const CPbzFacadeFileVelmoraData& rRow)
{
    Init();
    PbzCopyFacadeFileColumns(*this, rRow);
}

CPbzFacadeFileData::CPbzFacadeFileData(const CPbzFacadeFileCustomerData& rRow)
{
    Init();
    PbzCopyFacadeFileColumns(*this, rRow);
    // Set after Init, and not by the column copy; without it a customer row would compare equal to
    // a maker's row with the same values.
    m_bCustomer = true;
}

void CPbzFacadeFileData::SetData(CPbzFacadeFileVelmoraData& rRow) const
{
    // All ten columns of the target are overwritten, so nothing remains of what the record held
    // before.
    PbzCopyFacadeFileColumns(rRow, *this);
}

void CPbzFacadeFileData::SetData(CPbzFacadeFileCustomerData& rRow) const
{
    PbzCopyFacadeFileColumns(rRow, *this);
}

// The index follows its own numbering, not the column order: with HoleMass 85 and TCleatMass1 120,
// index 1 gives 120 and index 3 gives 85, that is 8.5 mm.
long CPbzFacadeFileData::GetMassOfIndex(long lIndex) const
{
    switch (lIndex) {
    case 1: return m_lTCleatMass1;
    case 2: return m_lTCleatMass2;
    case 3: return m_lHoleMass;
    case 4: return m_lNotchMass;
    case 5: return m_lTCleatMass3;
    case 6: return m_lTCleatFix1;
    case 7: return m_lTCleatFix2;
    case 8: return m_lTCleatFix3;
    // An unknown index looks the same to the caller as a measure that is really 0.
    default: return 0;
    }
}

// A row of no table: the flag sorts last, after every measure.
DBI_DEFINE_COLUMNS(CPbzFacadeFileData, nullptr, nullptr, PBZ_FACADE_FILE_DATA_COLUMNS,
                   {L"ArticleNr", L"HoleMass", L"NotchMass", L"TCleatMass1", L"TCleatMass2", L"TVTypeNr",
                    L"TCleatMass3", L"TCleatFix1", L"TCleatFix2", L"TCleatFix3", L"Customer"})
DBI_RECORD_TEMPLATES(CPbzFacadeFileData)
