#pragma once

// Column-list entries that the working rule tables share (see dbi/RecordColumns.h for the lists).

#include "dbi/RecordColumns.h"

// The twelve measure formulas M1 to M12 of a working rule table, texts in the order the tables store
// them (M1, M10, M11, M12, M2, ..., M9).
#define TARMEX_WORKING_FORMULA_COLUMNS(COLUMN)                                                   \
    COLUMN(Text, M1, ) COLUMN(Text, M10, ) COLUMN(Text, M11, ) COLUMN(Text, M12, )               \
    COLUMN(Text, M2, ) COLUMN(Text, M3, ) COLUMN(Text, M4, ) COLUMN(Text, M5, ) COLUMN(Text, M6, ) \
    COLUMN(Text, M7, ) COLUMN(Text, M8, ) COLUMN(Text, M9, )
