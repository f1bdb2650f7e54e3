#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of table WorkType2, in SELECT order.
#define PBZ_WORKTYPE2_COLUMNS(COLUMN)                                               \
    COLUMN(Text, Article, .Key())                                                   \
    COLUMN(Long, BottomRailDoor, .Key())                                            \
    COLUMN(Long, Macro, .Key())                                                     \
    PBZ_MASS_COLUMNS(COLUMN)                                                        \
    COLUMN(Long, OpeningDirection, .Key())                                          \
    /* 30404: the text number of "any", a rule for any double vent or panel vent */ \
    COLUMN(Long, DoubleVentDoor, .Key().Default(30404L))                            \
    COLUMN(Long, PanelVent, .Key().Default(30404L))                                 \
    COLUMN(Long, PBZUseCaseID, .Key())                                              \
    COLUMN(Long, ProfileFaceFitted, .Key())                                         \
    COLUMN(Text, ReferencPoint, .Key())                                             \
    COLUMN(Long, System, .Key().Bracketed())                                        \
    COLUMN(Long, TableNumber, .Key())                                               \
    COLUMN(Long, Type, .Bracketed())

// One rule of work type 2 (table WorkType2). A value. Identified by Article, BottomRailDoor, Macro,
// OpeningDirection, DoubleVentDoor, PanelVent, PBZUseCaseID, ProfileFaceFitted, ReferencPoint, System
// and TableNumber; not by the measures or Type. DoubleVentDoor and PanelVent default to 30404 ("any").
class CPbzWorkType2Data : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType2Data)
public:
    // Texts empty, numbers 0, DoubleVentDoor and PanelVent 30404.
    CPbzWorkType2Data() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType2Data(const CString& strArticle, const long& lBottomRailDoor, const long& lMacro,
                      const long& lOpeningDirection, const long& lDoubleVentDoor, const long& lPanelVent,
                      const long& lPBZUseCaseID, const long& lProfileFaceFitted, const CString& strReferencPoint,
                      const long& lSystem, const long& lTableNumber);

    DBI_FIELDS(PBZ_WORKTYPE2_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType2Data)
