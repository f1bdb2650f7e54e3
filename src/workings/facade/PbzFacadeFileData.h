#pragma once

// CPbzFacadeFileData: one row of a facade-file cache, built from a row of either facade-file table
// (columns in workings/facade/PbzFacadeFileColumns.h) and written back into either. It carries which
// table it came from (m_bCustomer, true for the customer's); the flag is set only by the constructors
// and never stored in a table, but it counts in ==, IsAllEqual and <, so a row read from the customer's
// table differs from the same values read from the maker's.
//
// Order (operator<): article (ordinal, letter case counts: "B" before "a"), then HoleMass, NotchMass,
// TCleatMass1, TCleatMass2, TVTypeNr, TCleatMass3, TCleatFix1, TCleatFix2, TCleatFix3 as signed
// numbers, then the flag (false first). The dump writes the flag after TCleatMass3.
// A value: copy it freely.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "workings/facade/PbzFacadeFileColumns.h"

class CPbzFacadeFileCustomerData;
class CPbzFacadeFileVelmoraData;

#define PBZ_FACADE_FILE_DATA_COLUMNS(COLUMN)   \
    COLUMN(TextRef, ArticleNr, .Key())         \
    PBZ_FACADE_FILE_COLUMNS_HEAD(COLUMN)       \
    COLUMN(Bool, Customer, .Key())             \
    PBZ_FACADE_FILE_COLUMNS_TAIL(COLUMN)

class CPbzFacadeFileData : public CEavObject
{
    DBI_RECORD(CPbzFacadeFileData)
public:
    // Empty article, every number 0, not from the customer's table.
    CPbzFacadeFileData() { Init(); }
    // The ten columns in column order; not from the customer's table.
    CPbzFacadeFileData(const CString& strArticleNr, const long& lHoleMass, const long& lNotchMass,
                       const long& lTCleatMass1, const long& lTCleatMass2, const long& lTVTypeNr,
                       const long& lTCleatMass3, const long& lTCleatFix1, const long& lTCleatFix2,
                       const long& lTCleatFix3);
    // The ten columns of a maker's row; not from the customer's table.
    explicit CPbzFacadeFileData(const CPbzFacadeFileVelmoraData& rRow);
    // The ten columns of a customer row; from the customer's table.
    explicit CPbzFacadeFileData(const CPbzFacadeFileCustomerData& rRow);
    CPbzFacadeFileData(const CPbzFacadeFileData& other) = default;
    CPbzFacadeFileData& operator=(const CPbzFacadeFileData& other) = default;
    ~CPbzFacadeFileData() override = default;

    // Writes the ten columns into the given record (the flag is stored nowhere).
    void SetData(CPbzFacadeFileVelmoraData& rRow) const;
    void SetData(CPbzFacadeFileCustomerData& rRow) const;

    // The measure of a facade-file measure index: 1 TCleatMass1, 2 TCleatMass2, 3 HoleMass, 4 NotchMass,
    // 5 TCleatMass3, 6 to 8 TCleatFix1 to 3; 0 for any other index.
    long GetMassOfIndex(long lIndex) const;

    // ArticleNr (by reference), HoleMass, ... TCleatFix3 with their setters.
    DBI_FIELDS(PBZ_FACADE_FILE_COLUMNS_HEAD)
    DBI_FIELDS(PBZ_FACADE_FILE_COLUMNS_TAIL)
    const CString& GetArticleNr() const { return m_strArticleNr; }
    void SetArticleNr(const CString& strArticleNr) { m_strArticleNr = strArticleNr; }

protected:
    CString m_strArticleNr;
    bool m_bCustomer = false; // read from the customer's table; no accessor by design
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzFacadeFileData)
