#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of table WorkType20, in SELECT order.
#define PBZ_WORKTYPE20_COLUMNS(COLUMN)          \
    COLUMN(Text, Article, .Key())               \
    COLUMN(Double, InstallationType, .Key())    \
    COLUMN(Long, Macro, .Key())                 \
    PBZ_MASS_COLUMNS_WITH(COLUMN, .Key(), , , ) \
    COLUMN(Long, OpeningDirection, .Key())      \
    COLUMN(Long, PBZUseCaseID, .Key())          \
    COLUMN(Long, ProfileFaceFitted, .Key())     \
    COLUMN(Text, ReferencPoint, .Key())         \
    COLUMN(Long, System, .Key().Bracketed())    \
    COLUMN(Long, TableNumber, .Key())           \
    COLUMN(Long, Type, .Bracketed())

// One rule of work type 20 (table WorkType20); its InstallationType is a double. A value. Identified by
// Article, InstallationType, Macro, Mass1, OpeningDirection, PBZUseCaseID, ProfileFaceFitted, ReferencPoint,
// System and TableNumber (also the order of <).
class CPbzWorkType20Data : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType20Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType20Data() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType20Data(const CString& strArticle, const double& dInstallationType, const long& lMacro,
                       const CString& strMass1, const long& lOpeningDirection, const long& lPBZUseCaseID,
                       const long& lProfileFaceFitted, const CString& strReferencPoint, const long& lSystem,
                       const long& lTableNumber);

    DBI_FIELDS(PBZ_WORKTYPE20_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType20Data)
