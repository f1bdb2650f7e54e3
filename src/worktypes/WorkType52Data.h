#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of table WorkType52, in SELECT order.
#define PBZ_WORKTYPE52_COLUMNS(COLUMN)                \
    COLUMN(Text, Article, .Key())                     \
    COLUMN(Long, Macro, .Key())                       \
    PBZ_MASS_COLUMNS_WITH(COLUMN, .Key(), .Key(), , ) \
    COLUMN(Long, PBZUseCaseID, .Key())                \
    COLUMN(Text, ReferencPoint, .Key())               \
    COLUMN(Long, System, .Key().Bracketed())          \
    COLUMN(Long, TableNumber, .Key())                 \
    COLUMN(Long, Type, .Key().Bracketed())

// One rule of work type 52 (table WorkType52). A value. Identified by Article, Macro, Mass1, Mass2,
// PBZUseCaseID, ReferencPoint, System, TableNumber and Type (also the order of <).
class CPbzWorkType52Data : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType52Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType52Data() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType52Data(const CString& strArticle, const long& lMacro, const CString& strMass1,
                       const CString& strMass2, const long& lPBZUseCaseID, const CString& strReferencPoint,
                       const long& lSystem, const long& lTableNumber, const long& lType);

    DBI_FIELDS(PBZ_WORKTYPE52_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType52Data)
