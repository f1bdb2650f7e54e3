#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of table WorkType26, in SELECT order.
#define PBZ_WORKTYPE26_COLUMNS(COLUMN)          \
    COLUMN(Text, Article, .Key())               \
    COLUMN(Long, Macro, .Key())                 \
    PBZ_MASS_COLUMNS_WITH(COLUMN, .Key(), , , ) \
    COLUMN(Long, OpeningDirection, .Key())      \
    COLUMN(Long, PBZUseCaseID, .Key())          \
    COLUMN(Text, ReferencPoint, .Key())         \
    COLUMN(Long, System, .Key().Bracketed())    \
    COLUMN(Long, TableNumber, .Key())           \
    COLUMN(Long, Type, .Bracketed())

// One rule of work type 26 (table WorkType26). A value. Identified by Article, Macro, Mass1,
// OpeningDirection, PBZUseCaseID, ReferencPoint, System and TableNumber (also the order of <).
class CPbzWorkType26Data : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType26Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType26Data() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType26Data(const CString& strArticle, const long& lMacro, const CString& strMass1,
                       const long& lOpeningDirection, const long& lPBZUseCaseID,
                       const CString& strReferencPoint, const long& lSystem, const long& lTableNumber);

    DBI_FIELDS(PBZ_WORKTYPE26_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType26Data)
