#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of table WorkType84, in SELECT order; table WorkType306 has the same.
#define PBZ_WORKTYPE84_COLUMNS(COLUMN)          \
    COLUMN(Text, Article, .Key())               \
    COLUMN(Long, Macro, .Key())                 \
    PBZ_MASS_COLUMNS_WITH(COLUMN, .Key(), , , ) \
    COLUMN(Long, OpeningDirection, .Key())      \
    COLUMN(Text, Profile, .Key())               \
    COLUMN(Long, PBZUseCaseID, .Key())          \
    COLUMN(Long, InstallType, .Key())           \
    COLUMN(Text, ReferencPoint, .Key())         \
    COLUMN(Long, System, .Key().Bracketed())    \
    COLUMN(Long, TableNumber, .Key())

// One rule of work type 84 (table WorkType84). A value. Identified by Article, Macro, Mass1,
// OpeningDirection, Profile, PBZUseCaseID, InstallType, ReferencPoint, System and TableNumber (also the order
// of <).
class CPbzWorkType84Data : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType84Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType84Data() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType84Data(const CString& strArticle, const long& lMacro, const CString& strMass1,
                       const long& lOpeningDirection, const CString& strProfile, const long& lPBZUseCaseID,
                       const long& lInstallType, const CString& strReferencPoint, const long& lSystem,
                       const long& lTableNumber);

    DBI_FIELDS(PBZ_WORKTYPE84_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType84Data)
