#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of table WorkType19, in SELECT order.
#define PBZ_WORKTYPE19_COLUMNS(COLUMN)          \
    COLUMN(Text, Article, .Key())               \
    COLUMN(Long, Macro, .Key())                 \
    PBZ_MASS_COLUMNS_WITH(COLUMN, .Key(), , , ) \
    COLUMN(Long, OpeningDirection, .Key())      \
    COLUMN(Long, PBZUseCaseID, .Key())          \
    COLUMN(Long, ProfileFaceFitted, .Key())     \
    COLUMN(Text, ReferencPoint, .Key())         \
    COLUMN(Long, System, .Key().Bracketed())    \
    COLUMN(Long, TableNumber, .Key())

// One rule of work type 19 (table WorkType19). A value. Identified by Article, Macro, Mass1,
// OpeningDirection, PBZUseCaseID, ProfileFaceFitted, ReferencPoint, System and TableNumber (also the order of
// <).
class CPbzWorkType19Data : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType19Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType19Data() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType19Data(const CString& strArticle, const long& lMacro, const CString& strMass1,
                       const long& lOpeningDirection, const long& lPBZUseCaseID,
                       const long& lProfileFaceFitted, const CString& strReferencPoint, const long& lSystem,
                       const long& lTableNumber);

    DBI_FIELDS(PBZ_WORKTYPE19_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType19Data)
