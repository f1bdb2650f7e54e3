#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of table WorkType4B, in SELECT order.
#define PBZ_WORKTYPE4B_COLUMNS(COLUMN)                      \
    COLUMN(Long, Macro, .Key())                             \
    PBZ_MASS_COLUMNS_WITH(COLUMN, .Key(), , , )             \
    COLUMN(Long, OpeningDirection, .Key())                  \
    COLUMN(Long, PanelVent, .Key())                         \
    COLUMN(Long, PBZUseCaseID, .Key())                      \
    COLUMN(Text, ReferencPoint, .Key())                     \
    COLUMN(Long, System, .Key().Bracketed())                \
    COLUMN(Long, TableNumber, .Key())                       \
    COLUMN(Long, WorkNumber, .Key())

// The working part of a rule of work type 4 (table WorkType4B): the selectors and the result of the
// rule (macro, table number, reference point, measures), joined to its A row by WorkNumber. A value.
// Identified by Macro, Mass1, OpeningDirection, PanelVent, PBZUseCaseID, ReferencPoint, System,
// TableNumber and WorkNumber; operator< takes PanelVent last.
class CPbzWorkType4BData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType4BData)
public:
    // Texts empty, numbers 0.
    CPbzWorkType4BData() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType4BData(const long& lMacro, const CString& strMass1, const long& lOpeningDirection,
                       const long& lPanelVent, const long& lPBZUseCaseID, const CString& strReferencPoint,
                       const long& lSystem, const long& lTableNumber, const long& lWorkNumber);

    DBI_FIELDS(PBZ_WORKTYPE4B_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType4BData)
