#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of table WorkType50, in SELECT order.
#define PBZ_WORKTYPE50_COLUMNS(COLUMN)       \
    COLUMN(Text, Article, .Key())            \
    COLUMN(Long, Macro, .Key())              \
    PBZ_MASS_COLUMNS(COLUMN)                 \
    COLUMN(Long, PBZUseCaseID, .Key())       \
    COLUMN(Text, ReferencPoint, .Key())      \
    COLUMN(Long, System, .Key().Bracketed()) \
    COLUMN(Long, TableNumber, .Key())

// One rule of work type 50 (table WorkType50). A value. Identified by Article, Macro, PBZUseCaseID,
// ReferencPoint, System and TableNumber (also the order of <); no measure is part of it.
class CPbzWorkType50Data : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType50Data)
public:
    // Texts empty, numbers 0.
    CPbzWorkType50Data() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType50Data(const CString& strArticle, const long& lMacro, const long& lPBZUseCaseID,
                       const CString& strReferencPoint, const long& lSystem, const long& lTableNumber);

    DBI_FIELDS(PBZ_WORKTYPE50_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType50Data)
