#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table WorkType21A, in SELECT order.
#define PBZ_WORKTYPE21A_COLUMNS(COLUMN)      \
    COLUMN(Text, Article, .Key())            \
    COLUMN(Double, InstallationType, .Key()) \
    COLUMN(Double, Macro, .Key())            \
    COLUMN(Double, PBZUseCaseID, .Key())     \
    COLUMN(Text, ReferencPoint, .Key())      \
    COLUMN(Double, TableNumber, .Key())      \
    COLUMN(Long, Type, .Bracketed())         \
    COLUMN(Long, WorkNumber, .Key())

// The rule part of work type 21 (table WorkType21A): article, selectors, macro, table number and reference
// point, shared by all its B rows (WorkType21B), which have its WorkNumber; InstallationType, Macro,
// PBZUseCaseID and TableNumber are held as doubles, as the table holds them. A value. Identified by Article,
// InstallationType, Macro, PBZUseCaseID, ReferencPoint, TableNumber and WorkNumber (also the order of <).
class CPbzWorkType21AData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType21AData)
public:
    // Texts empty, numbers 0.
    CPbzWorkType21AData() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType21AData(const CString& strArticle, const double& dInstallationType, const double& dMacro,
                        const double& dPBZUseCaseID, const CString& strReferencPoint,
                        const double& dTableNumber, const long& lWorkNumber);

    DBI_FIELDS(PBZ_WORKTYPE21A_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkType21AData)
