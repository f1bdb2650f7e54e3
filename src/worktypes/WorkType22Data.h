#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of table WorkType22, in SELECT order.
#define PBZ_WORKTYPE22_COLUMNS(COLUMN)          \
    COLUMN(Text, Article, .Key())               \
    COLUMN(Long, Macro, .Key())                 \
    PBZ_MASS_COLUMNS_WITH(COLUMN, .Key(), , , ) \
    COLUMN(Long, PBZUseCaseID, .Key())          \
    COLUMN(Long, Profil_PBZ, .Key())            \
    COLUMN(Text, Profile, .Key())               \
    COLUMN(Text, RebateProfile, .Key())         \
    COLUMN(Text, ReferencPoint, .Key())         \
    COLUMN(Long, System, .Key().Bracketed())    \
    COLUMN(Long, OpeningDirection, .Key())      \
    COLUMN(Long, TableNumber, .Key())           \
    COLUMN(Long, Type, .Bracketed())

// One rule of work type 22 (table WorkType22). A value. Identified by Article, Macro, Mass1, PBZUseCaseID,
// Profil_PBZ, Profile, RebateProfile, ReferencPoint, System, OpeningDirection and TableNumber; operator<
// compares TableNumber before OpeningDirection.
class CPbzWorkType22Data : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType22Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType22Data() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType22Data(const CString& strArticle, const long& lMacro, const CString& strMass1,
                       const long& lPBZUseCaseID, const long& lProfil_PBZ, const CString& strProfile,
                       const CString& strRebateProfile, const CString& strReferencPoint, const long& lSystem,
                       const long& lOpeningDirection, const long& lTableNumber);

    DBI_FIELDS(PBZ_WORKTYPE22_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType22Data)
