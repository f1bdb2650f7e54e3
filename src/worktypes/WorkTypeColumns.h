#pragma once

// Column-list entries that the work-type tables share (see dbi/RecordColumns.h for the lists).

#include "dbi/RecordColumns.h"

// The twelve measure formulas Mass1 to Mass12 of a work-type table, texts in the order the tables store
// them (Mass1, Mass10, Mass11, Mass12, Mass2, ..., Mass9), without options.
#define PBZ_MASS_COLUMNS(COLUMN) PBZ_MASS_COLUMNS_WITH(COLUMN, , , , )

// The same where a table takes some of the first four measures into its key: the options of Mass1 to
// Mass4 (empty for none); the other eight have none.
#define PBZ_MASS_COLUMNS_WITH(COLUMN, Options1, Options2, Options3, Options4)                          \
    COLUMN(Text, Mass1, Options1) COLUMN(Text, Mass10, ) COLUMN(Text, Mass11, ) COLUMN(Text, Mass12, ) \
    COLUMN(Text, Mass2, Options2) COLUMN(Text, Mass3, Options3) COLUMN(Text, Mass4, Options4)          \
    COLUMN(Text, Mass5, ) COLUMN(Text, Mass6, ) COLUMN(Text, Mass7, ) COLUMN(Text, Mass8, )            \
    COLUMN(Text, Mass9, )

// The twelve measures in numeric order, as the combined record of a split work type holds them; its
// setters of Mass1 and Mass2 take their text by value.
#define PBZ_MASS_COLUMNS_NUMERIC(COLUMN)                                                                \
    COLUMN(TextByValue, Mass1, ) COLUMN(TextByValue, Mass2, ) COLUMN(Text, Mass3, ) COLUMN(Text, Mass4, ) \
    COLUMN(Text, Mass5, ) COLUMN(Text, Mass6, ) COLUMN(Text, Mass7, ) COLUMN(Text, Mass8, )             \
    COLUMN(Text, Mass9, ) COLUMN(Text, Mass10, ) COLUMN(Text, Mass11, ) COLUMN(Text, Mass12, )
