#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of table WorkType17, in SELECT order.
#define PBZ_WORKTYPE17_COLUMNS(COLUMN)           \
    COLUMN(Text, Article, .Key())                \
    COLUMN(Text, Info, )                         \
    COLUMN(Long, LockType, .Key())               \
    COLUMN(Double, LockBoltDistance, .Key())     \
    COLUMN(Double, LockHandleHeight, .Key())     \
    COLUMN(Long, Macro, .Key())                  \
    PBZ_MASS_COLUMNS(COLUMN)                     \
    COLUMN(Long, OpeningDirection, .Key())       \
    COLUMN(Long, PBZUseCaseID, .Key())           \
    COLUMN(Double, Position, .Key().Bracketed()) \
    COLUMN(Long, Profil_PBZ, .Key())             \
    COLUMN(Long, ProfileFaceFitted, .Key())      \
    COLUMN(Text, ReferencPoint, )                \
    COLUMN(Long, System, .Key().Bracketed())     \
    COLUMN(Long, TableNumber, .Key())            \
    COLUMN(Long, Type, .Bracketed())

// One rule of work type 17 (table WorkType17): a lock working with its bolt distance, handle height and
// position. A value. Identified by Article, LockType, LockBoltDistance, LockHandleHeight, Macro,
// OpeningDirection, PBZUseCaseID, Position, Profil_PBZ, ProfileFaceFitted, System and TableNumber; operator<
// compares the two lock measures last. Unlike most records, a new record is not at the Init state: its
// constructors preset the selectors a new rule leaves open, while Init, the schema and a backup without an
// entry give 0.
class CPbzWorkType17Data : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType17Data)
public:
    // Texts empty; LockType, OpeningDirection, Profil_PBZ and ProfileFaceFitted 30404, LockBoltDistance and
    // LockHandleHeight 30404.0, PBZUseCaseID 100, Position 30351.0, every other number 0.
    CPbzWorkType17Data();
    // The identifying columns; every other member at the default constructor's value.
    CPbzWorkType17Data(const CString& strArticle, const long& lLockType, const double& dLockBoltDistance,
                       const double& dLockHandleHeight, const long& lMacro, const long& lOpeningDirection,
                       const long& lPBZUseCaseID, const double& dPosition, const long& lProfil_PBZ,
                       const long& lProfileFaceFitted, const long& lSystem, const long& lTableNumber);

    DBI_FIELDS(PBZ_WORKTYPE17_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType17Data)
