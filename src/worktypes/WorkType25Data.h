#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of table WorkType25, in SELECT order.
#define PBZ_WORKTYPE25_COLUMNS(COLUMN)          \
    COLUMN(Text, Article, .Key())               \
    COLUMN(Long, Macro, .Key())                 \
    PBZ_MASS_COLUMNS_WITH(COLUMN, , .Key(), , ) \
    COLUMN(Long, OpeningDirection, .Key())      \
    COLUMN(Long, InstallationType, .Key())      \
    COLUMN(Long, ProfileFaceFitted, .Key())     \
    COLUMN(Long, PanelVent, .Key())             \
    COLUMN(Long, HD_Profile, .Key(), HDProfile) \
    COLUMN(Text, ReferencPoint, .Key())         \
    COLUMN(Long, System, .Key().Bracketed())    \
    COLUMN(Long, TableNumber, .Key())           \
    COLUMN(Long, Type, .Bracketed())            \
    COLUMN(Text, Type2, )

// One rule of work type 25 (table WorkType25). Column HD_Profile is held in m_lHDProfile. A value. Identified
// by Article, Macro, Mass2, OpeningDirection, ReferencPoint, System, TableNumber, PanelVent, HD_Profile,
// ProfileFaceFitted and InstallationType (also the order of <). Its find by key differs: it matches Mass1 and
// not Macro or Mass2.
class CPbzWorkType25Data : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType25Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType25Data() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType25Data(const CString& strArticle, const long& lMacro, const CString& strMass2,
                       const long& lOpeningDirection, const long& lInstallationType,
                       const long& lProfileFaceFitted, const long& lPanelVent, const long& lHDProfile,
                       const CString& strReferencPoint, const long& lSystem, const long& lTableNumber);

    DBI_FIELDS(PBZ_WORKTYPE25_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType25Data)
