#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of table WorkType10B, in SELECT order.
#define PBZ_WORKTYPE10B_COLUMNS(COLUMN)                                                            \
    COLUMN(Long, InstallationType, .Key())                                                         \
    /* 30404 is the text number of "any": a new rule fits every lock until the user narrows it. */ \
    COLUMN(Long, LockType, .Key().Default(30404L))                                                 \
    COLUMN(Long, Macro, .Key())                                                                    \
    PBZ_MASS_COLUMNS(COLUMN)                                                                       \
    COLUMN(Text, ReferencPoint, .Key())                                                            \
    COLUMN(Long, System, .Key().Bracketed())                                                       \
    COLUMN(Long, TableNumber, .Key())                                                              \
    COLUMN(Long, WorkNumber, .Key())

// The working part of a rule of work type 10 (table WorkType10B): installation type, lock type, macro,
// measures, reference point, system and table number, joined to its A rows by WorkNumber. A value.
// Identified by InstallationType, LockType, Macro, ReferencPoint, System, TableNumber and WorkNumber;
// operator< takes LockType last. LockType starts at 30404 ("any"); a backup object without it loads 0.
class CPbzWorkType10BData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType10BData)
public:
    // Texts empty, numbers 0, LockType 30404.
    CPbzWorkType10BData() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType10BData(const long& lInstallationType, const long& lLockType, const long& lMacro,
                        const CString& strReferencPoint, const long& lSystem, const long& lTableNumber,
                        const long& lWorkNumber);

    DBI_FIELDS(PBZ_WORKTYPE10B_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType10BData)
