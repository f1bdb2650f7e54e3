#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of table WorkType24, in SELECT order.
#define PBZ_WORKTYPE24_COLUMNS(COLUMN)    \
    COLUMN(Text, Article, )               \
    COLUMN(Long, InstallationType, )      \
    COLUMN(Long, LfdNr, .Key())           \
    COLUMN(Long, Macro, )                 \
    PBZ_MASS_COLUMNS(COLUMN)              \
    COLUMN(Long, OpeningDirection, )      \
    COLUMN(Long, PBZUseCaseID, )          \
    COLUMN(Long, Profil_PBZ, )            \
    COLUMN(Long, HD_Profile, , HDProfile) \
    COLUMN(Text, RebateProfile, )         \
    COLUMN(Text, ReferencPoint, )         \
    COLUMN(Long, System, .Bracketed())    \
    COLUMN(Long, TableNumber, )           \
    COLUMN(Long, Type, .Bracketed())      \
    COLUMN(Text, Type2, )

// One rule of work type 24 (table WorkType24). Column HD_Profile is held in m_lHDProfile. A value. Identified
// and ordered by its running number LfdNr alone.
class CPbzWorkType24Data : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType24Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType24Data() { Init(); }
    // The running number; every other member at its default.
    explicit CPbzWorkType24Data(const long& lLfdNr);

    DBI_FIELDS(PBZ_WORKTYPE24_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType24Data)
