#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of table WorkType9B, in SELECT order.
#define PBZ_WORKTYPE9B_COLUMNS(COLUMN)                      \
    COLUMN(Long, InstallationType, .Key())                  \
    COLUMN(Long, Macro, .Key())                             \
    PBZ_MASS_COLUMNS_WITH(COLUMN, , .Key(), , )             \
    COLUMN(Text, ReferencPoint, .Key())                     \
    COLUMN(Long, System, .Key().Bracketed())                \
    COLUMN(Long, TableNumber, .Key())                       \
    COLUMN(Long, WorkNumber, .Key())

// The working part of a rule of work type 9 (table WorkType9B): installation type, macro, measures,
// reference point, system and table number, joined to its A rows by WorkNumber. A value. Identified by
// InstallationType, Macro, Mass2, ReferencPoint, System, TableNumber and WorkNumber (also the order
// of <).
class CPbzWorkType9BData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType9BData)
public:
    // Texts empty, numbers 0.
    CPbzWorkType9BData() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType9BData(const long& lInstallationType, const long& lMacro, const CString& strMass2,
                       const CString& strReferencPoint, const long& lSystem, const long& lTableNumber,
                       const long& lWorkNumber);

    DBI_FIELDS(PBZ_WORKTYPE9B_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType9BData)
