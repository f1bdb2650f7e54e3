#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of table WorkType75, in SELECT order.
#define PBZ_WORKTYPE75_COLUMNS(COLUMN)                            \
    COLUMN(Text, Article, .Key())                                 \
    COLUMN(Long, Macro, .Key())                                   \
    PBZ_MASS_COLUMNS_WITH(COLUMN, .Key(), .Key(), .Key(), .Key()) \
    COLUMN(Long, PBZUseCaseID, .Key())                            \
    COLUMN(Text, ReferencPoint, .Key())                           \
    COLUMN(Long, System, .Key().Bracketed())                      \
    COLUMN(Long, TableNumber, .Key())

// One rule of work type 75 (table WorkType75). A value. Identified by Article, Macro, Mass1 to Mass4,
// PBZUseCaseID, ReferencPoint, System and TableNumber (also the order of <).
class CPbzWorkType75Data : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType75Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType75Data() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType75Data(const CString& strArticle, const long& lMacro, const CString& strMass1,
                       const CString& strMass2, const CString& strMass3, const CString& strMass4,
                       const long& lPBZUseCaseID, const CString& strReferencPoint, const long& lSystem,
                       const long& lTableNumber);

    DBI_FIELDS(PBZ_WORKTYPE75_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType75Data)
