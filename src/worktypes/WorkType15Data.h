#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of table WorkType15, in SELECT order.
#define PBZ_WORKTYPE15_COLUMNS(COLUMN)                        \
    COLUMN(Text, Article, .Key())                             \
    COLUMN(Double, HandleOffsetYPassiveLeaf, )                \
    COLUMN(Long, InstallationType, .Key())                    \
    COLUMN(Long, Macro, .Key())                               \
    PBZ_MASS_COLUMNS(COLUMN)                                  \
    COLUMN(Long, PBZUseCaseID, .Key())                        \
    COLUMN(Long, ProfileFaceFitted, .Key())                   \
    COLUMN(Text, ReferencPoint, .Key())                       \
    COLUMN(Long, System, .Key().Bracketed())                  \
    COLUMN(Long, TableNumber, .Key())                         \
    /* bare in the SELECT, bracketed in the find statement */ \
    COLUMN(Long, Type, .BracketedInFind())

// One rule of work type 15 (table WorkType15), with the offset of the passive leaf's handle. A value.
// Identified by Article, InstallationType, Macro, PBZUseCaseID, ProfileFaceFitted, ReferencPoint, System and
// TableNumber (also the order of <).
class CPbzWorkType15Data : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType15Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType15Data() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType15Data(const CString& strArticle, const long& lInstallationType, const long& lMacro,
                       const long& lPBZUseCaseID, const long& lProfileFaceFitted,
                       const CString& strReferencPoint, const long& lSystem, const long& lTableNumber);

    DBI_FIELDS(PBZ_WORKTYPE15_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType15Data)
