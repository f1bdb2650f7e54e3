#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of table WorkType49, in SELECT order.
#define PBZ_WORKTYPE49_COLUMNS(COLUMN)       \
    COLUMN(Text, Article, .Key())            \
    COLUMN(Long, DoorMiddleCut, .Key())      \
    COLUMN(Long, Macro, .Key())              \
    PBZ_MASS_COLUMNS(COLUMN)                 \
    COLUMN(Long, OpeningDirection, .Key())   \
    COLUMN(Long, PBZUseCaseID, .Key())       \
    COLUMN(Text, ReferencPoint, .Key())      \
    COLUMN(Long, System, .Key().Bracketed()) \
    COLUMN(Long, TableNumber, .Key())

// One rule of work type 49 (table WorkType49). A value. Identified by Article, DoorMiddleCut, Macro,
// OpeningDirection, PBZUseCaseID, ReferencPoint, System and TableNumber (also the order of <).
class CPbzWorkType49Data : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType49Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType49Data() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType49Data(const CString& strArticle, const long& lDoorMiddleCut, const long& lMacro,
                       const long& lOpeningDirection, const long& lPBZUseCaseID,
                       const CString& strReferencPoint, const long& lSystem, const long& lTableNumber);

    DBI_FIELDS(PBZ_WORKTYPE49_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType49Data)
