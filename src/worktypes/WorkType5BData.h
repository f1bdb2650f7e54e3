#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of table WorkType5B, in SELECT order.
#define PBZ_WORKTYPE5B_COLUMNS(COLUMN)                      \
    COLUMN(Long, Macro, .Key())                             \
    PBZ_MASS_COLUMNS_WITH(COLUMN, .Key(), , , )             \
    COLUMN(Long, PBZUseCaseID, .Key())                      \
    COLUMN(Long, ProfileFaceFitted, .Key())                 \
    COLUMN(Text, ReferencPoint, .Key())                     \
    COLUMN(Long, System, .Key().Bracketed())                \
    COLUMN(Long, TableNumber, .Key())                       \
    COLUMN(Long, WorkNumber, .Key())

// The working part of a rule of work type 5 (table WorkType5B): the selectors and the result of the
// rule, joined to its A row by WorkNumber. A value. Identified by Macro, Mass1, PBZUseCaseID,
// ProfileFaceFitted, ReferencPoint, System, TableNumber and WorkNumber (also the order of <).
class CPbzWorkType5BData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType5BData)
public:
    // Texts empty, numbers 0.
    CPbzWorkType5BData() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType5BData(const long& lMacro, const CString& strMass1, const long& lPBZUseCaseID,
                       const long& lProfileFaceFitted, const CString& strReferencPoint, const long& lSystem,
                       const long& lTableNumber, const long& lWorkNumber);

    DBI_FIELDS(PBZ_WORKTYPE5B_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType5BData)
