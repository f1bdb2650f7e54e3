#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of table WorkType3, in SELECT order.
#define PBZ_WORKTYPE3_COLUMNS(COLUMN)                       \
    COLUMN(Text, Article, .Key())                           \
    COLUMN(Long, DoorRail, .Key())                          \
    COLUMN(Long, DoubleVentDoor, .Key())                    \
    COLUMN(Long, BottomRailDoor, .Key())                    \
    COLUMN(Long, DoorMiddleCut, .Key())                     \
    COLUMN(Long, Macro, .Key())                             \
    PBZ_MASS_COLUMNS_WITH(COLUMN, , .Key(), , )             \
    COLUMN(Long, OpeningDirection, .Key())                  \
    COLUMN(Long, ProfileFaceFitted, .Key())                 \
    COLUMN(Long, PanelVent, .Key())                         \
    COLUMN(Long, PBZUseCaseID, .Key())                      \
    COLUMN(Text, ReferencPoint, .Key())                     \
    COLUMN(Long, System, .Key().Bracketed())                \
    COLUMN(Long, TableNumber, .Key())                       \
    COLUMN(Long, Type, .Bracketed())

// One rule of work type 3 (table WorkType3). A value. Identified by fourteen columns: Article,
// DoorRail, DoubleVentDoor, BottomRailDoor, DoorMiddleCut, Macro, Mass2, OpeningDirection,
// ProfileFaceFitted, PanelVent, PBZUseCaseID, ReferencPoint, System and TableNumber. operator< and the
// find by key leave out BottomRailDoor and DoorMiddleCut, so two rows that differ only there are
// unequal and yet neither is less than the other.
class CPbzWorkType3Data : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType3Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType3Data() { Init(); }
    // The fourteen identifying columns; every other member at its default.
    CPbzWorkType3Data(const CString& strArticle, const long& lDoorRail, const long& lDoubleVentDoor,
                      const long& lBottomRailDoor, const long& lDoorMiddleCut, const long& lMacro,
                      const CString& strMass2, const long& lOpeningDirection, const long& lProfileFaceFitted,
                      const long& lPanelVent, const long& lPBZUseCaseID, const CString& strReferencPoint,
                      const long& lSystem, const long& lTableNumber);

    DBI_FIELDS(PBZ_WORKTYPE3_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType3Data)
