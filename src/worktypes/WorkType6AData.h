#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"
#include "worktypes/WorkTypeColumns.h"

// The columns of table WorkType6A, in SELECT order.
#define PBZ_WORKTYPE6A_COLUMNS(COLUMN)                                                  \
    COLUMN(Text, Article, .Key())                                                       \
    COLUMN(Double, Macro, .Key())                                                       \
    PBZ_MASS_COLUMNS_WITH(COLUMN, , .Key(), , )                                         \
    COLUMN(Long, PBZUseCaseID, .Key())                                                  \
    COLUMN(Double, Position, .Key())                                                    \
    /* Older backups have no such entry; their rows were meant for any profile face. */ \
    COLUMN(Long, ProfileFaceFitted, .Key().SerialDefault(30404L))                       \
    COLUMN(Text, ReferencPoint, .Key())                                                 \
    COLUMN(Double, System, .Key().Bracketed())                                          \
    COLUMN(Double, TableNumber, .Key())                                                 \
    COLUMN(Long, WorkNumber, .Key())

// The rule part of work type 6 (table WorkType6A): article, selectors, macro, reference point and
// measures; Macro, Position, System and TableNumber are held as doubles, as the table holds them. Its
// B rows (WorkType6B, the lock's measures) share its WorkNumber. A value. Identified by Article, Macro,
// Mass2, PBZUseCaseID, Position, ProfileFaceFitted, ReferencPoint, System, TableNumber and WorkNumber
// (also the order of <). A backup object without ProfileFaceFitted loads 30404 ("any"), while Init
// gives 0.
class CPbzWorkType6AData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType6AData)
public:
    // Texts empty, numbers 0.
    CPbzWorkType6AData() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType6AData(const CString& strArticle, const double& dMacro, const CString& strMass2,
                       const long& lPBZUseCaseID, const double& dPosition, const long& lProfileFaceFitted,
                       const CString& strReferencPoint, const double& dSystem, const double& dTableNumber,
                       const long& lWorkNumber);

    DBI_FIELDS(PBZ_WORKTYPE6A_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType6AData)
