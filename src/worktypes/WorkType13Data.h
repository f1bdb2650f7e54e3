#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of table WorkType13, in SELECT order.
#define PBZ_WORKTYPE13_COLUMNS(COLUMN)       \
    COLUMN(Text, Article, .Key())            \
    COLUMN(Long, Macro, .Key())              \
    PBZ_MASS_COLUMNS(COLUMN)                 \
    COLUMN(Long, DoubleVentDoor, .Key())     \
    COLUMN(Long, PBZUseCaseID, .Key())       \
    COLUMN(Text, ReferencPoint, .Key())      \
    COLUMN(Long, System, .Key().Bracketed()) \
    COLUMN(Long, TableNumber, .Key())

// One rule of work type 13 (table WorkType13). A value. Identified by Article, Macro, DoubleVentDoor,
// PBZUseCaseID, ReferencPoint, System and TableNumber (also the order of <); no measure is part of it.
class CPbzWorkType13Data : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType13Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType13Data() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType13Data(const CString& strArticle, const long& lMacro, const long& lDoubleVentDoor,
                       const long& lPBZUseCaseID, const CString& strReferencPoint, const long& lSystem,
                       const long& lTableNumber);

    DBI_FIELDS(PBZ_WORKTYPE13_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType13Data)
