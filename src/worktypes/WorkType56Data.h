#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of table WorkType56, in SELECT order.
#define PBZ_WORKTYPE56_COLUMNS(COLUMN)                                 \
    COLUMN(Text, Article, )                                            \
    COLUMN(Long, LfdNr, .Key())                                        \
    COLUMN(Long, Macro, )                                              \
    PBZ_MASS_COLUMNS(COLUMN)                                           \
    COLUMN(Long, OpeningDirection, )                                   \
    COLUMN(Long, PBZUseCaseID, )                                       \
    COLUMN(Text, Profile, )                                            \
    COLUMN(Text, RebateProfile, )                                      \
    COLUMN(Long, Profil_PBZ, )                                         \
    /* 30404: the text number of "any", a rule for any profile face */ \
    COLUMN(Long, ProfileFaceFitted, .Default(30404L))                  \
    COLUMN(Text, ReferencPoint, )                                      \
    COLUMN(Long, System, .Bracketed())                                 \
    COLUMN(Long, TableNumber, )                                        \
    COLUMN(Long, Type, .Bracketed())

// One rule of work type 56 (table WorkType56). A value. Identified and ordered by its running number LfdNr
// alone. ProfileFaceFitted defaults to 30404 ("any").
class CPbzWorkType56Data : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType56Data)
public:
    // Texts empty, numbers 0, ProfileFaceFitted 30404.
    CPbzWorkType56Data() { Init(); }
    // The running number; every other member at its default.
    explicit CPbzWorkType56Data(const long& lLfdNr);

    DBI_FIELDS(PBZ_WORKTYPE56_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType56Data)
