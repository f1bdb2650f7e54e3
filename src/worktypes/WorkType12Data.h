#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of table WorkType12, in SELECT order.
#define PBZ_WORKTYPE12_COLUMNS(COLUMN)                            \
    COLUMN(Text, Article, .Key())                                 \
    COLUMN(Long, InstallationType, .Key())                        \
    COLUMN(Long, Macro, .Key())                                   \
    PBZ_MASS_COLUMNS_WITH(COLUMN, .Key(), .Key(), .Key(), .Key()) \
    COLUMN(Text, ReferencPoint, .Key())                           \
    COLUMN(Long, System, .Key().Bracketed())                      \
    COLUMN(Long, TableNumber, .Key())

// One rule of work type 12 (table WorkType12). A value. Identified by Article, InstallationType, Macro, Mass1
// to Mass4, ReferencPoint, System and TableNumber (also the order of <).
class CPbzWorkType12Data : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType12Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType12Data() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType12Data(const CString& strArticle, const long& lInstallationType, const long& lMacro,
                       const CString& strMass1, const CString& strMass2, const CString& strMass3,
                       const CString& strMass4, const CString& strReferencPoint, const long& lSystem,
                       const long& lTableNumber);

    DBI_FIELDS(PBZ_WORKTYPE12_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType12Data)
