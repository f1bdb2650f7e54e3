#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of table WorkType14, in SELECT order.
#define PBZ_WORKTYPE14_COLUMNS(COLUMN)                                               \
    COLUMN(Text, Article, .Key())                                                    \
    COLUMN(Double, InstallationType, .Key())                                         \
    COLUMN(Long, Macro, .Key())                                                      \
    PBZ_MASS_COLUMNS_WITH(COLUMN, .Key(), .Key(), , )                                \
    COLUMN(Long, OpeningDirection, )                                                 \
    COLUMN(Long, PBZUseCaseID, .Key())                                               \
    COLUMN(Long, ProfileFaceFitted, )                                                \
    COLUMN(Text, ReferencPoint, .Key())                                              \
    COLUMN(Long, System, .Key().Bracketed())                                         \
    COLUMN(Long, TableNumber, .Key())                                                \
    /* bare in the SELECT and in the find statement, as the table was always read */ \
    COLUMN(Long, Type, )

// One rule of work type 14 (table WorkType14); its InstallationType is a double. A value. Identified by
// Article, InstallationType, Macro, Mass1, Mass2, PBZUseCaseID, ReferencPoint, System and TableNumber (also
// the order of <).
class CPbzWorkType14Data : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType14Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType14Data() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType14Data(const CString& strArticle, const double& dInstallationType, const long& lMacro,
                       const CString& strMass1, const CString& strMass2, const long& lPBZUseCaseID,
                       const CString& strReferencPoint, const long& lSystem, const long& lTableNumber);

    DBI_FIELDS(PBZ_WORKTYPE14_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType14Data)
