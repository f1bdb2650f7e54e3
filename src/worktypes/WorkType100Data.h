#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of table WorkType100, in SELECT order.
#define PBZ_WORKTYPE100_COLUMNS(COLUMN)                                                          \
    COLUMN(Text, Article, )                                                                      \
    /* 30404: the text number of "any"; a new rule fits every door and profile until narrowed */ \
    COLUMN(Long, BottomRailDoor, .Default(30404L))                                               \
    COLUMN(Long, DoorMiddleCut, .Default(30404L))                                                \
    COLUMN(Long, DoorRail, .Default(30404L))                                                     \
    COLUMN(Long, DoubleVentDoor, .Default(30404L))                                               \
    COLUMN(Long, I_Side, .Default(30404L))                                                       \
    COLUMN(Long, InstallationType, .Default(30404L))                                             \
    COLUMN(Long, LfdNr, .Key())                                                                  \
    COLUMN(Text, Lock, .Bracketed())                                                             \
    COLUMN(Long, LockType, )                                                                     \
    COLUMN(Long, Macro, )                                                                        \
    PBZ_MASS_COLUMNS(COLUMN)                                                                     \
    COLUMN(Long, OpeningDirection, .Default(30404L))                                             \
    /* 100: the use case of a door */                                                            \
    COLUMN(Long, PBZUseCaseID, .Default(100L))                                                   \
    COLUMN(Double, Position, .Bracketed())                                                       \
    COLUMN(Long, Profil_PBZ, .Default(30404L))                                                   \
    COLUMN(Text, Profile, )                                                                      \
    COLUMN(Long, ProfileFaceFitted, .Default(30404L))                                            \
    COLUMN(Long, PanelVent, .Default(30404L))                                                    \
    COLUMN(Text, RebateProfile, )                                                                \
    COLUMN(Text, ReferencPoint, )                                                                \
    COLUMN(Long, System, .Bracketed())                                                           \
    COLUMN(Long, TableNumber, )                                                                  \
    COLUMN(Long, Type, .Bracketed())

// One rule of work type 100 (table WorkType100), the widest work-type table: every door, lock and profile
// selector with the macro and its measures. A value. Identified and ordered by its running number LfdNr
// alone.
class CPbzWorkType100Data : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType100Data)
public:
    // Texts empty; the ten door and profile selectors 30404, PBZUseCaseID 100, every other number 0.
    CPbzWorkType100Data() { Init(); }
    // The running number; every other member at its default.
    explicit CPbzWorkType100Data(const long& lLfdNr);

    DBI_FIELDS(PBZ_WORKTYPE100_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType100Data)
