#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of table WorkType23, in SELECT order.
#define PBZ_WORKTYPE23_COLUMNS(COLUMN)          \
    COLUMN(Text, Article, .Key())               \
    COLUMN(Long, InstallationType, .Key())      \
    COLUMN(Long, Macro, .Key())                 \
    PBZ_MASS_COLUMNS_WITH(COLUMN, , .Key(), , ) \
    COLUMN(Long, OpeningDirection, .Key())      \
    COLUMN(Text, ReferencPoint, .Key())         \
    COLUMN(Long, System, .Key().Bracketed())    \
    COLUMN(Long, TableNumber, .Key())           \
    COLUMN(Long, Type, .Key().Bracketed())

// One rule of work type 23 (table WorkType23). A value. Identified by Article, InstallationType, Macro,
// Mass2, OpeningDirection, ReferencPoint, System, TableNumber and Type (also the order of <).
class CPbzWorkType23Data : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType23Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType23Data() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType23Data(const CString& strArticle, const long& lInstallationType, const long& lMacro,
                       const CString& strMass2, const long& lOpeningDirection,
                       const CString& strReferencPoint, const long& lSystem, const long& lTableNumber,
                       const long& lType);

    DBI_FIELDS(PBZ_WORKTYPE23_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType23Data)
