#pragma once

#include "afx/String.h"

// The columns of the two facade-file tables (PbzFacadeFileVelmora in "PBZ", PbzFacadeFileCustomer in
// "pbzuser1"), identical in both, in SELECT order. Every measure is a whole number of tenths of a
// millimetre. The logical key is (ArticleNr, TVTypeNr); nothing enforces it, lookups take the first
// row. Every column is a key column of the records: two records are equal when all ten columns are, and
// they sort by all ten in this order.
//
// The measures come in two halves around which the article (first) and, in the cache's row
// CPbzFacadeFileData, the customer flag (between TCleatMass3 and TCleatFix1, where its dump has always
// had it) are placed.
#define PBZ_FACADE_FILE_COLUMNS_HEAD(COLUMN)                                          \
    COLUMN(Long, HoleMass, .Key())                                                    \
    COLUMN(Long, NotchMass, .Key())                                                   \
    COLUMN(Long, TCleatMass1, .Key())                                                 \
    COLUMN(Long, TCleatMass2, .Key())                                                 \
    COLUMN(Long, TVTypeNr, .Key())  /* T-cleat type (TCleatFacadeFile); second part */ \
    COLUMN(Long, TCleatMass3, .Key())
#define PBZ_FACADE_FILE_COLUMNS_TAIL(COLUMN) \
    COLUMN(Long, TCleatFix1, .Key())         \
    COLUMN(Long, TCleatFix2, .Key())         \
    COLUMN(Long, TCleatFix3, .Key())
#define PBZ_FACADE_FILE_COLUMNS(COLUMN)                                               \
    COLUMN(Text, ArticleNr, .Key())  /* profile article; first part of the key */      \
    PBZ_FACADE_FILE_COLUMNS_HEAD(COLUMN) PBZ_FACADE_FILE_COLUMNS_TAIL(COLUMN)

// The find by key of both recordsets: the article and the T-cleat type, values bound.
#define PBZ_FACADE_FILE_FIND_KEY {L"ArticleNr", L"TVTypeNr"}

// Sets the ten columns of a facade-file record or row (anything with the columns' setters), in column
// order: the one place where the value constructors and the copies between records and rows list them.
template <class TRecord>
void PbzSetFacadeFileColumns(TRecord& rRecord, const CString& strArticleNr, long lHoleMass, long lNotchMass,
                             long lTCleatMass1, long lTCleatMass2, long lTVTypeNr, long lTCleatMass3, long lTCleatFix1,
                             long lTCleatFix2, long lTCleatFix3)
{
    rRecord.SetArticleNr(strArticleNr);
    rRecord.SetHoleMass(lHoleMass);
    rRecord.SetNotchMass(lNotchMass);
    rRecord.SetTCleatMass1(lTCleatMass1);
    rRecord.SetTCleatMass2(lTCleatMass2);
    rRecord.SetTVTypeNr(lTVTypeNr);
    rRecord.SetTCleatMass3(lTCleatMass3);
    rRecord.SetTCleatFix1(lTCleatFix1);
    rRecord.SetTCleatFix2(lTCleatFix2);
    rRecord.SetTCleatFix3(lTCleatFix3);
}

// Copies the ten columns from one facade-file record or row into another of any of the three classes.
template <class TTarget, class TSource>
void PbzCopyFacadeFileColumns(TTarget& rTarget, const TSource& rSource)
{
    PbzSetFacadeFileColumns(rTarget, rSource.GetArticleNr(), rSource.GetHoleMass(), rSource.GetNotchMass(),
                            rSource.GetTCleatMass1(), rSource.GetTCleatMass2(), rSource.GetTVTypeNr(),
                            rSource.GetTCleatMass3(), rSource.GetTCleatFix1(), rSource.GetTCleatFix2(),
                            rSource.GetTCleatFix3());
}
