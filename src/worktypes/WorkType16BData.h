#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of table WorkType16B, in SELECT order.
#define PBZ_WORKTYPE16B_COLUMNS(COLUMN)               \
    COLUMN(Long, Macro, .Key())                       \
    PBZ_MASS_COLUMNS_WITH(COLUMN, .Key(), .Key(), , ) \
    COLUMN(Long, OpeningDirection, .Key())            \
    COLUMN(Text, ReferencPoint, .Key())               \
    COLUMN(Long, TableNumber, .Key())                 \
    COLUMN(Long, WorkNumber, .Key())

// The working part of a rule of work type 16 (table WorkType16B): macro, measures, opening direction,
// reference point and table number, joined to its A rows by WorkNumber. A value. Identified by Macro, Mass1,
// Mass2, OpeningDirection, ReferencPoint, TableNumber and WorkNumber (also the order of <).
class CPbzWorkType16BData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType16BData)
public:
    // Texts empty, numbers 0.
    CPbzWorkType16BData() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType16BData(const long& lMacro, const CString& strMass1, const CString& strMass2,
                        const long& lOpeningDirection, const CString& strReferencPoint,
                        const long& lTableNumber, const long& lWorkNumber);

    DBI_FIELDS(PBZ_WORKTYPE16B_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType16BData)
