#pragma once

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
