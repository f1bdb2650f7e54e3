#pragma once

// CPbzWorkgroupsData: one line of a user's workgroup, a row of table "Workgroups" (logical database
// "pbzuser1"): one machine macro with its macro number, table number, reference point and measures.
// The measures are kept as the rules editor wrote them, in one text "Masse": items separated by commas,
// the text before the first comma unused, the items after it the measures 1, 2, 3 ... (GetMasses reads
// them). Rows compare by group and line number. Serialisable under its class name for the rule-database
// backup. A value: copy it freely.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

#include <map>

// The columns of table Workgroups, in SELECT order.
#define PBZ_WORKGROUPS_COLUMNS(COLUMN)                                           \
    COLUMN(Text, Description, )  /* the first line of a group names the group */ \
    COLUMN(Long, GroupNumber, .Key())                                            \
    /* position in the whole table, renumbered 1, 2, 3 ... on every change */    \
    COLUMN(Long, LineNumber, .Key())                                             \
    COLUMN(Long, MakroNumber, )                                                  \
    COLUMN(Text, Masse, )  /* the measures as one text (see GetMasses) */        \
    /* as the editor stored it; a macro takes its count from the catalogues */   \
    COLUMN(Long, QuantityMasses, )                                               \
    COLUMN(Text, ReferencePoint, )  /* taken over unchanged by the macro */      \
    COLUMN(Long, TableNumber, )

class CPbzWorkgroupsData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkgroupsData)
public:
    // Texts empty, numbers 0.
    CPbzWorkgroupsData() { Init(); }
    // Texts empty, numbers 0 but the group and line number given.
    CPbzWorkgroupsData(const long& lGroupNumber, const long& lLineNumber);
    CPbzWorkgroupsData(const CPbzWorkgroupsData& other) = default;
    CPbzWorkgroupsData& operator=(const CPbzWorkgroupsData& other) = default;
    ~CPbzWorkgroupsData() override = default;

    // The measures of the "Masse" text, at most lQuantityMasses of them: index 1 is the item after the
    // first comma, index 2 the next, and so on, each converted with UtilConvert (text to long); the last
    // item runs to the end of the text. Further items are ignored; a text without a comma gives none.
    // ",100,250,300" with 2 gives {1: 100, 2: 250}; "100,250" with 3 gives {1: 250}.
    std::map<long, long> GetMasses(long lQuantityMasses) const;

    DBI_FIELDS(PBZ_WORKGROUPS_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkgroupsData)
